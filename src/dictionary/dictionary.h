#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/candidate_ranking.h"
#include "dictionary/level_result.h"
#include "dictionary/row_raise.h"
#include "dictionary/sqlite_statement.h"

namespace nq {

// A row found by its word.
struct FoundWord {
    std::int64_t rowid = 0;
    std::string word;
    std::string key;
    std::int64_t priority = 0;
    std::int64_t defaultPri = 0;
    // Never offered; kept so that resetting and learning leave it blocked.
    bool blocked = false;
};

// Which rows a search of the user's words returns.
enum class WordFilter {
    kAll,
    kYours,  // added, priority changed or blocked: what an export holds
    kAdded,
    kChanged,
    kBlocked,
};

// The word store: the table `words(word, key, priority, default_pri, blocked)` in one SQLite
// file, reached through one shared connection, and the key of a word (the numeric-pad
// digits that type it). Every statement is prepared once with bound parameters.
// Failing statements throw DictionaryError; so does any statement while no file is open.
class Dictionary {
  public:
    enum class Access { kReadWrite, kReadOnly };
    // A file opened for writing gets a write-ahead log (UseWriteAheadLog), unless it is to
    // be checked first: a damaged file must be moved aside as it was.
    enum class Journal { kWriteAheadLog, kAsItIs };

    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Opens an existing dictionary file as the shared connection, closing one open
    // before. Throws DictionaryError (a sentence naming the file) when the file cannot
    // be opened or holds no word table; nothing stays open then.
    void openDictionary(const std::filesystem::path& file, Access access = Access::kReadWrite,
                        Journal journal = Journal::kWriteAheadLog);
    // Readers then never wait for a writer in another connection, and the last connection
    // to close puts the plain journal back. Nothing for a file opened read-only.
    void UseWriteAheadLog();
    void closeDictionary() noexcept;
    // Creates a new, empty dictionary file readable by its owner only, and opens it.
    // Fails when the file exists.
    void CreateDictionary(const std::filesystem::path& file);

    bool IsOpen() const { return db != nullptr; }
    // How long a statement waits for a file that another program holds; it holds for the
    // connections opened after too.
    static constexpr int kDefaultBusyTimeoutMs = 250;
    void SetBusyTimeout(int milliseconds);

    // The writes of typing (a word taken, a word added): run at once when the file is free
    // within kKeyWaitMs, else kept in memory, in order, and written by WriteKept as soon as
    // the file frees. An import or a learning run holds the file for seconds, longer than a
    // key may wait, and the words typed meanwhile must not be lost. While a write
    // transaction of this connection is open (a learning run, which may yet be abandoned)
    // they are kept too; in a read transaction the caller holds, they join it. Throws what
    // a write throws, busy aside.
    static constexpr int kKeyWaitMs = 20;
    void WriteOrKeep(const std::function<void()>& writes);
    bool HasKeptWrites() const { return !kept.empty(); }
    // Writes what was kept, in order and as one, waiting at most `waitMs` for the file;
    // true when nothing is kept any more. A failure other than a busy file drops what was
    // kept and throws DictionaryError.
    bool WriteKept(int waitMs = 0);
    bool IsReadOnly() const { return readOnly; }
    // Whether words can be blocked: false only for a file of the first version that could
    // not be brought up to date (opened read-only, say).
    bool CanBlock() const { return blockable && !readOnly; }
    const std::filesystem::path& File() const { return file; }

    // SQLite's quick integrity check of the open file: empty text when it is sound, else
    // the first problem found. Throws DictionaryError when the check cannot run.
    std::string CheckIntegrity();

    // The key digit of one character ("7" for a punctuation mark), or empty text.
    static std::string letterKey(char c);
    // The key of a word, or empty text when it holds a character outside codes 33-126.
    static std::string wordKey(std::string_view word);
    // True when no character of the text lies outside codes 33-126.
    static bool IsPrintableWord(std::string_view text);
    // The text with A-Z lowered: keys are made from lower-cased words.
    static std::string LowerCase(std::string text);

    // The words whose key begins with `digits`, highest priority first and rows of equal
    // priority in the order they were added; with `maxKeyLength` above 0 only keys at
    // most that long. The same call on unchanged data gives the same rows in order.
    // Rows are read as they are asked for; one level is open at a time (opening another
    // reads the rest of the one before).
    // With `previous` (a word, any letter case), the words whose key is exactly `digits`
    // and that followed `previous` come first, most often first (SelectFollowers), then
    // the rest in level order.
    std::unique_ptr<LevelResult> OpenLevel(std::string_view digits, int maxKeyLength,
                                           std::string_view previous = {});
    // The rows of the words whose key is exactly `key` that followed `previous`, most
    // often first, then in level order; none without pairs.
    std::vector<std::int64_t> SelectFollowers(std::string_view previous, std::string_view key);
    // The level with the rows `first` put first, in that order, then the rest in level
    // order (a ranking made by the caller).
    std::unique_ptr<LevelResult> OpenRankedLevel(std::string_view digits, int maxKeyLength,
                                                 std::vector<std::int64_t> first);
    // What ranking needs of row `rowid`, with how often it followed the row
    // `previousRow` (0: none); none when the row is gone or blocked.
    std::optional<CandidateStats> ReadCandidateStats(std::int64_t rowid, std::int64_t previousRow);
    // The pairs of the row `previousRow` together. Kept as the totals below are: a common
    // word has thousands of pairs to add up.
    FollowerTotals SelectFollowerTotals(std::int64_t previousRow);
    // Frequency totals over every word. Counted by a scan, then kept until many rows were
    // written on this connection (a use or two changes them by a trifle).
    WordTotals SelectWordTotals();
    // The same rows, all read.
    std::vector<WordRow> SelectLevel(std::string_view digits, int maxKeyLength);
    // The words whose key is exactly `key`, in level order.
    std::vector<WordRow> SelectExactKey(std::string_view key);
    // Priority + 1 of row `rowid` when it still holds exactly `word`; false when no row
    // changed.
    bool RaisePriority(std::int64_t rowid, std::string_view word);
    // The row of `word`, compared without regard to letter case.
    std::optional<FoundWord> FindWord(std::string_view word);
    // Priority + `amount` of the row of `word` (any letter case); false when there is none.
    bool RaiseWordPriority(std::string_view word, std::int64_t amount = 1);
    // As RaiseWordPriority; the row id of the word raised, 0 when there is none.
    std::int64_t RaiseWordPriorityRow(std::string_view word, std::int64_t amount);
    // Priority + `amount` of each row that still holds its word (any letter case), many to
    // a statement (learning); the rows raised, in no order. A row comes at most once.
    using RowRaise = nq::RowRaise;
    std::vector<std::int64_t> RaiseRowPriorities(std::span<const RowRaise> raises);
    // Every word as stored, with its row and key, by row (learning finds the words it
    // raises by their rows, and asks which words share their key with another). The texts
    // are valid during the call only.
    void ForEachKey(const std::function<void(std::int64_t rowid, std::string_view key,
                                             std::string_view word)>& visit);
    // Adds one row; its row id.
    std::int64_t InsertWord(std::string_view word, std::string_view key, std::int64_t priority,
                            std::int64_t defaultPri);
    // Adds rows with a default priority of 0, many to a statement (learning); a word the
    // dictionary holds already in any letter case, or given twice, is added once. The row
    // of each, in the order given: 0 for one not added.
    struct NewRow {
        std::string_view word;
        std::string_view key;
        std::int64_t priority = 0;
    };
    std::vector<std::int64_t> InsertNewRows(std::span<const NewRow> rows);
    // Every priority to 0, and every pair forgotten.
    void ClearPriorities();

    // Word pairs: how often a word followed another in the user's writing, which orders
    // the candidates after a known word. A file that could not get the pairs table (read
    // only, say) has none: reading gives nothing, writing does nothing.
    bool HasPairs() const { return hasPairs; }
    // Count + `amount` of `word` after `previous` (words in any letter case); false when
    // the dictionary lacks either word.
    bool AddPair(std::string_view previous, std::string_view word, std::int64_t amount = 1);
    // The same for many pairs at once, by the words' rows (learning, which knows them).
    struct RowPair {
        std::int64_t previous = 0;
        std::int64_t next = 0;
        std::int64_t amount = 0;
    };
    void AddPairsByRow(std::span<const RowPair> pairs);
    // The count to at least `count` (merging a words file); false when a word is missing.
    bool RaisePairTo(std::string_view previous, std::string_view word, std::int64_t count);
    std::int64_t PairCount(std::string_view previous, std::string_view word);
    // Number of pairs held.
    std::int64_t PairTotal();
    // Every pair as (previous word, word, count), grouped by the previous word.
    void ForEachPair(
        const std::function<void(const std::string&, const std::string&, std::int64_t)>& visit);

    // The user's words (the Words window, export and import), by row id.
    std::optional<FoundWord> ReadEntry(std::int64_t rowid);
    // Rows whose word holds `text` (any letter case) or, for digits, whose key begins
    // with it, that pass `filter`, ordered by word regardless of letter case.
    std::vector<std::int64_t> SearchWords(std::string_view text, WordFilter filter);
    // Deletes the row when it is a word the user added (one without factory priority).
    bool DeleteAddedWord(std::int64_t rowid);
    // The factory priority back, for a factory word.
    bool RestoreFactoryPriority(std::int64_t rowid);
    // Blocks or unblocks the row; throws DictionaryError when the file cannot block.
    bool SetBlocked(std::int64_t rowid, bool blocked);
    // The priority to at least `priority`.
    bool RaisePriorityTo(std::int64_t rowid, std::int64_t priority);
    // The priority to exactly `priority` (restoring a words file, the user's own edit).
    bool SetPriority(std::int64_t rowid, std::int64_t priority);
    // The pair's count to exactly `count`; false when a word is missing.
    bool SetPairCount(std::string_view previous, std::string_view word, std::int64_t count);
    // Every factory word back to its factory priority and unblocked, and every pair
    // forgotten; the words the user added stay as they are.
    void RestoreFactoryState();
    // Every row the user changed (kYours), in the order they were added.
    void ForEachUserWord(const std::function<void(const FoundWord&)>& visit);
    // Every priority to its factory value, and every pair forgotten.
    void RestoreDefaultPriorities();
    // Closes every result still open on the connection.
    void CloseResults() noexcept;
    std::int64_t WordCount();

    // Many priority writes at once (learning a large text): the indexes that give the
    // levels in order are dropped for the writes and built again after, far faster than
    // keeping them in step row by row. Only inside a transaction, so that a failure or a
    // crash brings them back with everything else; levels read meanwhile are slower but
    // the same.
    void DropOrderIndexes();
    void CreateOrderIndexes();

    // Runs the writes as one: in the caller's transaction, or else in one of their own
    // (one commit, not one per write). Throws what a write throws, nothing written then.
    void WriteTogether(const std::function<void()>& writes);

    // Runs many reads as one: the file is locked and checked once for all of them rather
    // than once per statement. Inside a caller's transaction they are part of it.
    void ReadTogether(const std::function<void()>& reads);

    // One transaction around many writes (learning, building a dictionary).
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction() noexcept;

  private:
    friend class LevelResult;
    friend class LearningUndo;  // its own tables in the same file and transactions

    struct Closer {
        void operator()(sqlite3* d) const noexcept { sqlite3_close_v2(d); }
    };
    struct Statements;

    void Open(const std::filesystem::path& path, int flags, bool mayCreateSchema, Journal journal);
    void Execute(const char* sql);
    void EnsureIndexes();
    bool HasBlockedColumn();
    bool HasTable(const char* name);
    bool MigrateToBlockable();
    bool MigrateToPairs();
    void RollbackOpenTransaction() noexcept;
    void DropIndexes();
    void ExecuteOrderIndexes();
    Statements& Use();
    void CheckWritable() const;
    // Runs a writing statement with its parameters bound in order.
    template <typename... Values>
    void RunWrite(SqliteStatement& statement, const Values&... values);
    // Reads the rest of a level still open, which lets its statement go.
    void FinishOpenLevel();
    void LevelFinished(const LevelResult* level) noexcept;
    static FoundWord ReadFound(const SqliteStatement& row);
    // The SQL condition of a filter of the user's words.
    std::string UserWordCondition(WordFilter filter) const;
    // The word and key of the row `row.rowid`.
    void FillRow(WordRow& row);

    // A write of typing kept for later (WriteOrKeep): a raise of a row that still holds
    // its word, a pair (other = the word before), or a word added (other = its key).
    struct KeptWrite {
        enum class Kind { kRaise, kPair, kAdd } kind = Kind::kRaise;
        std::int64_t rowid = 0;
        std::string word;
        std::string other;
        std::int64_t amount = 0;
    };
    void ApplyKept(const KeptWrite& write);
    // The busy wait of the connection for the next statements.
    void WaitAtMost(int milliseconds);

    std::unique_ptr<sqlite3, Closer> connection;
    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    LevelResult* openLevel = nullptr;
    std::filesystem::path file;
    bool readOnly = false;
    bool blockable = false;
    bool hasPairs = false;
    bool writeAheadLog = false;  // switched on by this connection
    std::int64_t cacheSize = 0;  // the page cache's own size while bulk writes run, else 0
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    // Typing's writes waiting for the file, oldest first; `keeping` while WriteOrKeep
    // records them instead of running them.
    std::vector<KeptWrite> kept;
    bool keeping = false;
    // The frequency totals and the connection's count of changed rows when they were made.
    // Drops the kept totals when many rows were written since they were counted.
    void ForgetStaleTotals();
    std::optional<WordTotals> wordTotals;
    std::unordered_map<std::int64_t, FollowerTotals> followerTotals;
    std::int64_t totalsChanges = 0;
};

}  // namespace nq
