#include "dictionary/dictionary.h"

#include <algorithm>
#include <cmath>

#include "dictionary/dictionary_error.h"
#include "dictionary/row_raise_function.h"
#include "keys/ascii_case.h"
#include "keys/keypad_tables.h"
#include "platform/path_text.h"
#include "platform/safe_file.h"

namespace nq {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS words(word TEXT NOT NULL, key TEXT NOT NULL, "
    "priority INTEGER NOT NULL DEFAULT 1, default_pri INTEGER NOT NULL DEFAULT 0, "
    "blocked INTEGER NOT NULL DEFAULT 0)";
// Files of the first version have no `blocked` column, those of the second no pairs.
constexpr int kSchemaVersion = 3;
// Rows written by one statement in learning: it writes hundreds of thousands, and a
// statement of many rows costs far less per row than a statement per row.
constexpr std::size_t kRowsPerStatement = 64;
// Closing waits this long for a file held by another program, for typing's kept writes.
constexpr int kCloseWaitMs = 3000;
// Lookups by word ignore letter case; the program never stores a word twice.
constexpr const char* kCreateWordIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS words_word ON words(word COLLATE NOCASE)";

// How often a word followed another in the user's writing, by the rows of both. A pair
// goes with its words: deleting a word deletes its pairs, so that a row id used again
// never inherits them.
constexpr const char* kCreatePairs =
    "CREATE TABLE IF NOT EXISTS pairs(prev INTEGER NOT NULL, next INTEGER NOT NULL, "
    "count INTEGER NOT NULL, PRIMARY KEY(prev, next)) WITHOUT ROWID";
constexpr const char* kCreatePairsTrigger =
    "CREATE TRIGGER IF NOT EXISTS words_pairs_go AFTER DELETE ON words BEGIN "
    "DELETE FROM pairs WHERE prev = old.rowid; DELETE FROM pairs WHERE next = old.rowid; END";
// A blocked word stays in the table but is never offered: the order indexes hold only
// the rows not blocked (partial indexes), and every query of a level asks for those rows
// in the words of the index, so that it still reads the index alone. A file of the first
// version opened read-only has no such column and no such filter.
std::string OfferedOnly(bool blockable, bool hasWhere) {
    if (!blockable) {
        return {};
    }
    return hasWhere ? " AND blocked = 0" : " WHERE blocked = 0";
}

// Covers the prefix range of levels from the sixth digit on, and exact keys; the first
// five levels hold many rows of which prediction wants the first few: their indexes give
// them in level order (priority, then rowid) without sorting, so reading stops early.
// Levels 1 and 2 want only keys at most two digits longer than typed.
std::vector<std::string> OrderIndexes(bool blockable) {
    const std::string plain = OfferedOnly(blockable, false);
    return {
        "CREATE INDEX IF NOT EXISTS words_key ON words(key, priority, word)" + plain,
        "CREATE INDEX IF NOT EXISTS words_level1 ON words(substr(key, 1, 1), priority DESC) "
        "WHERE length(key) <= 3" +
            OfferedOnly(blockable, true),
        "CREATE INDEX IF NOT EXISTS words_level2 ON words(substr(key, 1, 2), priority DESC) "
        "WHERE length(key) <= 4" +
            OfferedOnly(blockable, true),
        "CREATE INDEX IF NOT EXISTS words_level3 ON words(substr(key, 1, 3), priority DESC)" +
            plain,
        "CREATE INDEX IF NOT EXISTS words_level4 ON words(substr(key, 1, 4), priority DESC)" +
            plain,
        "CREATE INDEX IF NOT EXISTS words_level5 ON words(substr(key, 1, 5), priority DESC)" +
            plain,
    };
}

// Ties of priority go by rowid, the order the rows were added in, so that the order of
// a level never changes by chance. The expressions and bounds are those of the indexes.
// Only row ids: they come from the index alone, and words are fetched for the rows
// prediction looks at.
std::string SelectLevelSql(int level, bool blockable) {
    const std::string prefix = "substr(key, 1, " + std::to_string(level) + ") = ?1";
    const char* bound = level == 1   ? " AND length(key) <= 3"
                        : level == 2 ? " AND length(key) <= 4"
                                     : "";
    return "SELECT rowid FROM words WHERE " + prefix + bound + OfferedOnly(blockable, true) +
           " ORDER BY priority DESC, rowid";
}
// Any other prefix: the range `key >= ?1 AND key < ?2` holds every key that begins with it.
std::string SelectRangeSql(bool bounded, bool blockable) {
    return std::string("SELECT rowid FROM words WHERE key >= ?1 AND key < ?2") +
           (bounded ? " AND length(key) <= ?3" : "") + OfferedOnly(blockable, true) +
           " ORDER BY priority DESC, rowid";
}

// The row of a word, by the unique index on the word regardless of letter case.
std::string RowOf(const char* parameter) {
    return std::string("(SELECT rowid FROM words WHERE word = ") + parameter +
           " COLLATE NOCASE ORDER BY rowid LIMIT 1)";
}

// The words of exactly `?2` as their key that followed the word `?1`, most often first,
// then in level order. Words stay the outer loop: a key has a handful of words, and each
// is one look-up in the pairs of `?1`. Without a pairs table, no rows.
std::string SelectFollowersSql(bool pairs, bool blockable) {
    if (!pairs) {
        return "SELECT ?1, ?2 WHERE 0";
    }
    return "SELECT w.rowid FROM words w CROSS JOIN pairs p ON p.prev = " + RowOf("?1") +
           " AND p.next = w.rowid WHERE w.key = ?2" + OfferedOnly(blockable, true) +
           " ORDER BY p.count DESC, w.priority DESC, w.rowid";
}

// Values ?1, ?2, ?3 for one row, ?4, ?5, ?6 for the next and so on.
std::string ValuesSql(int rows) {
    std::string values = "VALUES(?1, ?2, ?3)";
    for (int row = 1; row < rows; ++row) {
        values += ", (?" + std::to_string(3 * row + 1) + ", ?" + std::to_string(3 * row + 2) +
                  ", ?" + std::to_string(3 * row + 3) + ")";
    }
    return values;
}

// Raises the priority of rows (row, word, amount) that still hold their word.
std::string RaiseRowsSql(int rows) {
    return "UPDATE words SET priority = priority + v.column3 FROM (" + ValuesSql(rows) +
           ") AS v WHERE words.rowid = v.column1 AND words.word = v.column2 COLLATE NOCASE "
           "RETURNING words.rowid";
}

// Adds rows (word, key, priority) of words not held yet in any letter case; the rows
// added, with their words.
std::string InsertNewRowsSql(int rows) {
    return "INSERT INTO words(word, key, priority) " + ValuesSql(rows) +
           " ON CONFLICT DO NOTHING RETURNING rowid, word";
}

// Adds `?3` to the count of a pair, or sets it to at least `?3` (merging a words file).
// The pair is given by its words (`?1`, `?2`), or by their rows with `byRow` (`rows` pairs
// to a statement); a word the dictionary lacks makes no pair.
// A pair's count: added to (`atLeast` false), raised to at least (true), or set to
// exactly (`exact`) the one given.
std::string AddPairSql(bool pairs, bool byRow, bool atLeast, int rows = 1, bool exact = false) {
    if (!pairs) {
        return "SELECT ?1, ?2, ?3 WHERE 0";
    }
    const std::string source =
        byRow ? ValuesSql(rows)
              : "SELECT p.rowid, n.rowid, ?3 FROM words p, words n WHERE p.rowid = " + RowOf("?1") +
                    " AND n.rowid = " + RowOf("?2");
    return "INSERT INTO pairs(prev, next, count) " + source +
           " ON CONFLICT(prev, next) DO UPDATE SET count = " +
           (exact     ? "excluded.count"
            : atLeast ? "max(count, excluded.count)"
                      : "count + excluded.count");
}

std::string Sentence(const std::filesystem::path& path, const std::string& why) {
    return "The dictionary " + path.string() + " could not be opened: " + why + ".";
}

}  // namespace

struct Dictionary::Statements {
    Statements(sqlite3* db, bool blockable, bool pairs)
        : raiseFunction(db),
          selectLevel1(db, SelectLevelSql(1, blockable)),
          selectLevel2(db, SelectLevelSql(2, blockable)),
          selectLevel3(db, SelectLevelSql(3, blockable)),
          selectLevel4(db, SelectLevelSql(4, blockable)),
          selectLevel5(db, SelectLevelSql(5, blockable)),
          selectBoundedLevel(db, SelectRangeSql(true, blockable)),
          selectLevel(db, SelectRangeSql(false, blockable)),
          selectExactKey(db, "SELECT rowid, word, key FROM words WHERE key = ?1" +
                                 OfferedOnly(blockable, true) + " ORDER BY priority DESC, rowid"),
          readRow(db, "SELECT word, key FROM words WHERE rowid = ?1"),
          raisePriority(db,
                        "UPDATE words SET priority = priority + 1 WHERE rowid = ?1 AND word = ?2"),
          findWord(db, std::string("SELECT rowid, word, key, priority, default_pri, ") +
                           (blockable ? "blocked" : "0") +
                           " FROM words WHERE word = ?1 COLLATE NOCASE ORDER BY rowid LIMIT 1"),
          readEntry(db, std::string("SELECT rowid, word, key, priority, default_pri, ") +
                            (blockable ? "blocked" : "0") + " FROM words WHERE rowid = ?1"),
          deleteAdded(db, "DELETE FROM words WHERE rowid = ?1 AND default_pri = 0"),
          restorePriority(db,
                          "UPDATE words SET priority = default_pri WHERE rowid = ?1 "
                          "AND default_pri > 0"),
          setBlocked(db, blockable ? "UPDATE words SET blocked = ?2 WHERE rowid = ?1"
                                   : "SELECT ?1, ?2 WHERE 0"),
          raiseTo(db, "UPDATE words SET priority = max(priority, ?2) WHERE rowid = ?1"),
          raiseWordPriority(db,
                            "UPDATE words SET priority = priority + ?2 WHERE rowid = "
                            "(SELECT rowid FROM words WHERE word = ?1 COLLATE NOCASE "
                            "ORDER BY rowid LIMIT 1)"),
          raiseRow(db, RaiseRowsSql(1)),
          raiseRows(db, RaiseRowsSql(static_cast<int>(kRowsPerStatement))),
          raiseRange(db,
                     "UPDATE words SET priority = priority + learned_raise(rowid, word) "
                     "WHERE rowid BETWEEN ?1 AND ?2 AND learned_raise(rowid, word) IS NOT NULL"),
          raiseWordRow(db,
                       "UPDATE words SET priority = priority + ?2 WHERE rowid = "
                       "(SELECT rowid FROM words WHERE word = ?1 COLLATE NOCASE "
                       "ORDER BY rowid LIMIT 1) RETURNING rowid"),
          insertWord(db,
                     "INSERT INTO words(word, key, priority, default_pri) VALUES(?1, ?2, ?3, ?4)"),
          insertNewRow(db, InsertNewRowsSql(1)),
          insertNewRows(db, InsertNewRowsSql(static_cast<int>(kRowsPerStatement))),
          clearPriorities(db, "UPDATE words SET priority = 0"),
          restoreDefaults(db, "UPDATE words SET priority = default_pri"),
          wordCount(db, "SELECT count(*) FROM words"),
          selectFollowers(db, SelectFollowersSql(pairs, blockable)),
          addPair(db, AddPairSql(pairs, false, false)),
          addPairByRow(db, AddPairSql(pairs, true, false)),
          addPairsByRow(db, AddPairSql(pairs, true, false, static_cast<int>(kRowsPerStatement))),
          raisePairTo(db, AddPairSql(pairs, false, true)),
          pairCount(db, pairs ? "SELECT count FROM pairs WHERE prev = " + RowOf("?1") +
                                    " AND next = " + RowOf("?2")
                              : std::string("SELECT ?1, ?2 WHERE 0")),
          clearPairs(db, pairs ? "DELETE FROM pairs" : "SELECT 0 WHERE 0"),
          pairTotal(db, pairs ? "SELECT count(*) FROM pairs" : "SELECT 0"),
          candidateStats(
              db,
              std::string("SELECT rowid, priority, default_pri, length(key), instr(key, '7'), ") +
                  (pairs ? "coalesce((SELECT count FROM pairs WHERE prev = ?2 "
                           "AND next = words.rowid), 0)"
                         : "?2 * 0") +
                  " FROM words WHERE rowid = ?1" + OfferedOnly(blockable, true)),
          followerTotals(db, pairs ? "SELECT total(count), count(*) FROM pairs WHERE prev = ?1"
                                   : "SELECT 0, 0 WHERE ?1 IS NULL AND 0"),
          // Grouped by the factory priority still held: a few dozen rows to add up.
          wordTotals(db,
                     "SELECT min(priority, default_pri) AS f, count(*), "
                     "total(max(priority - default_pri, 0)) FROM words "
                     "WHERE default_pri > 0 OR priority > 0 GROUP BY f"),
          beginRead(db, "BEGIN DEFERRED"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          setPriority(db, "UPDATE words SET priority = ?2 WHERE rowid = ?1"),
          setPairCount(db, AddPairSql(pairs, false, false, 1, true)),
          factoryState(db, blockable ? "UPDATE words SET priority = default_pri, blocked = 0 "
                                       "WHERE default_pri > 0"
                                     : "UPDATE words SET priority = default_pri "
                                       "WHERE default_pri > 0") {}

    // First: the statements that call it go before it does.
    RowRaiseFunction raiseFunction;
    SqliteStatement selectLevel1;
    SqliteStatement selectLevel2;
    SqliteStatement selectLevel3;
    SqliteStatement selectLevel4;
    SqliteStatement selectLevel5;
    SqliteStatement selectBoundedLevel;
    SqliteStatement selectLevel;
    SqliteStatement selectExactKey;
    SqliteStatement readRow;
    SqliteStatement raisePriority;
    SqliteStatement findWord;
    SqliteStatement readEntry;
    SqliteStatement deleteAdded;
    SqliteStatement restorePriority;
    SqliteStatement setBlocked;
    SqliteStatement raiseTo;
    SqliteStatement raiseWordPriority;
    SqliteStatement raiseRow;
    SqliteStatement raiseRows;
    SqliteStatement raiseRange;
    SqliteStatement raiseWordRow;
    SqliteStatement insertWord;
    SqliteStatement insertNewRow;
    SqliteStatement insertNewRows;
    SqliteStatement clearPriorities;
    SqliteStatement restoreDefaults;
    SqliteStatement wordCount;
    SqliteStatement selectFollowers;
    SqliteStatement addPair;
    SqliteStatement addPairByRow;
    SqliteStatement addPairsByRow;
    SqliteStatement raisePairTo;
    SqliteStatement pairCount;
    SqliteStatement clearPairs;
    SqliteStatement pairTotal;
    SqliteStatement candidateStats;
    SqliteStatement followerTotals;
    SqliteStatement wordTotals;
    SqliteStatement beginRead;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement setPriority;
    SqliteStatement setPairCount;
    SqliteStatement factoryState;
};

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() {
    closeDictionary();
}

void Dictionary::openDictionary(const std::filesystem::path& path, Access access, Journal journal) {
    const bool writable = access == Access::kReadWrite;
    Open(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, false, journal);
}

void Dictionary::CreateDictionary(const std::filesystem::path& path) {
    closeDictionary();
    // SQLite would create the file with the default mode; the dictionary holds words
    // learned from the user's own texts, so it is made readable by its owner only.
    std::string reason;
    if (!CreateOwnerOnlyFile(path, reason)) {
        throw DictionaryError("The dictionary " + path.string() +
                              " could not be created: " + reason + ".");
    }
    Open(path, SQLITE_OPEN_READWRITE, true, Journal::kWriteAheadLog);
}

void Dictionary::Open(const std::filesystem::path& path, int flags, bool mayCreateSchema,
                      Journal journal) {
    closeDictionary();
    sqlite3* raw = nullptr;
    // A Dictionary serves one thread at a time (its own state has no lock either), so
    // its connection needs none: learning makes hundreds of thousands of calls.
    const int rc =
        sqlite3_open_v2(PathText(path).c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> opened(raw);
    if (rc != SQLITE_OK) {
        throw DictionaryError(
            Sentence(path, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)), rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another program holding the file (a copy being made, say) gets a moment, not the
    // key pump's whole patience.
    sqlite3_busy_timeout(raw, busyTimeoutMs);

    connection = std::move(opened);
    db = raw;
    file = path;
    readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    try {
        if (mayCreateSchema) {
            Execute("BEGIN IMMEDIATE");
            Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            Execute(kCreateTable);
            Execute(kCreatePairs);
            Execute(kCreatePairsTrigger);
            blockable = true;
            EnsureIndexes();
            Execute("COMMIT");
        }
        // The statement fails on a file that is no database or holds no word table.
        SqliteStatement probe(db, "SELECT word, key, priority, default_pri FROM words LIMIT 0");
        probe.Run();
        blockable = HasBlockedColumn();
        if (!readOnly && !blockable) {
            blockable = MigrateToBlockable();
        }
        hasPairs = HasTable("pairs");
        if (!readOnly && !hasPairs) {
            hasPairs = MigrateToPairs();
        }
        if (!readOnly && !mayCreateSchema) {
            EnsureIndexes();
        }
        if (journal == Journal::kWriteAheadLog) {
            UseWriteAheadLog();
        }
        statements = std::make_unique<Statements>(db, blockable, hasPairs);
    } catch (const DictionaryError& e) {
        const std::string why = sqlite3_errmsg(db);
        closeDictionary();
        throw DictionaryError(Sentence(path, why), e.Code());
    }
}

bool Dictionary::HasTable(const char* name) {
    SqliteStatement tables(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    tables.Bind(1, std::string_view(name));
    return tables.Step();
}

// A file of an earlier version gets the pairs table and the trigger that keeps it in step
// with the words, in one transaction; as with blocking, a file that cannot be changed now
// is used without pairs (candidates in their plain order) and tried again next time.
bool Dictionary::MigrateToPairs() {
    try {
        Execute("BEGIN IMMEDIATE");
        Execute(kCreatePairs);
        Execute(kCreatePairsTrigger);
        if (blockable) {
            Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        }
        Execute("COMMIT");
        return true;
    } catch (const DictionaryError&) {
        RollbackOpenTransaction();
        return false;
    }
}

void Dictionary::RollbackOpenTransaction() noexcept {
    if (sqlite3_get_autocommit(db) == 0) {
        try {
            Execute("ROLLBACK");
        } catch (const DictionaryError&) {
            // SQLite rolls back when the connection closes.
        }
    }
}

bool Dictionary::HasBlockedColumn() {
    SqliteStatement columns(db, "SELECT 1 FROM pragma_table_info('words') WHERE name = 'blocked'");
    return columns.Step();
}

// A file of the first version gets the column and the order indexes that leave blocked
// rows out, all in one transaction. When that cannot be done now (the file is held by
// another program, the disk is full), the file is used as it is: typing goes on with
// every word offered, and the next opening tries again.
bool Dictionary::MigrateToBlockable() {
    try {
        Execute("BEGIN IMMEDIATE");
        Execute("ALTER TABLE words ADD COLUMN blocked INTEGER NOT NULL DEFAULT 0");
        DropIndexes();
        for (const std::string& sql : OrderIndexes(true)) {
            Execute(sql.c_str());
        }
        Execute("PRAGMA user_version = 2");
        Execute("COMMIT");
        return true;
    } catch (const DictionaryError&) {
        RollbackOpenTransaction();
        return false;
    }
}

void Dictionary::DropIndexes() {
    Execute("DROP INDEX IF EXISTS words_key");
    for (int level = 1; level <= 5; ++level) {
        Execute(("DROP INDEX IF EXISTS words_level" + std::to_string(level)).c_str());
    }
}

void Dictionary::UseWriteAheadLog() {
    if (db == nullptr || readOnly || writeAheadLog) {
        return;
    }
    // With a write-ahead log, readers never wait for a writer: typing reads its candidates
    // while an import or a learning run writes for seconds in another connection, and
    // that run's commit stays all or nothing. Where the log cannot be had (a file system
    // without shared memory), or another program holds the file just now, the file keeps
    // its journal this time.
    try {
        SqliteStatement mode(db, "PRAGMA journal_mode = WAL");
        writeAheadLog = mode.Step() && mode.Text(0) == "wal";
        // A long run leaves a large log behind; after a checkpoint it is cut back.
        Execute("PRAGMA journal_size_limit = 4194304");
    } catch (const DictionaryError&) {
    }
}

void Dictionary::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs = milliseconds;
    WaitAtMost(milliseconds);
}

void Dictionary::WaitAtMost(int milliseconds) {
    if (db != nullptr) {
        sqlite3_busy_timeout(db, milliseconds);
    }
}

void Dictionary::WriteOrKeep(const std::function<void()>& writes) {
    CheckWritable();
    Use();
    const auto keep = [&] {
        keeping = true;
        try {
            writes();
        } catch (...) {
            keeping = false;
            throw;
        }
        keeping = false;
    };
    // A run that writes through this connection (learning) may yet be abandoned, and its
    // rollback must not take typed words with it. Older writes go first: a raise must not
    // land before the word it raises is added.
    if (sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE || !WriteKept()) {
        keep();
        return;
    }
    // A read the caller holds open (a level being walked) is kept as it is: the writes join
    // it rather than end it.
    const bool own = sqlite3_get_autocommit(db) != 0;
    WaitAtMost(kKeyWaitMs);
    try {
        if (own) {
            BeginTransaction();
        }
        writes();
        if (own) {
            CommitTransaction();
        }
    } catch (const DictionaryError& e) {
        WaitAtMost(busyTimeoutMs);
        if (own) {
            RollbackTransaction();
        }
        if (!e.IsBusy()) {
            throw;
        }
        keep();
        return;
    }
    WaitAtMost(busyTimeoutMs);
}

bool Dictionary::WriteKept(int waitMs) {
    if (kept.empty()) {
        return true;
    }
    if (statements == nullptr || readOnly || sqlite3_get_autocommit(db) == 0) {
        return false;
    }
    WaitAtMost(waitMs);
    try {
        BeginTransaction();
        for (const KeptWrite& write : kept) {
            ApplyKept(write);
        }
        CommitTransaction();
    } catch (const DictionaryError& e) {
        WaitAtMost(busyTimeoutMs);
        RollbackTransaction();
        if (e.IsBusy()) {
            return false;
        }
        kept.clear();
        throw;
    }
    WaitAtMost(busyTimeoutMs);
    kept.clear();
    return true;
}

void Dictionary::ApplyKept(const KeptWrite& write) {
    Statements& s = Use();
    switch (write.kind) {
        case KeptWrite::Kind::kRaise:
            RunWrite(s.raisePriority, write.rowid, write.word);
            break;
        case KeptWrite::Kind::kPair:
            RunWrite(s.addPair, write.other, write.word, write.amount);
            break;
        case KeptWrite::Kind::kAdd:
            // Added meanwhile by the run that held the file: the word is there all the same.
            RunWrite(s.insertNewRow, write.word, write.other, write.amount);
            break;
    }
}

void Dictionary::EnsureIndexes() {
    try {
        Execute(kCreateWordIndex);
    } catch (const DictionaryError&) {
        // A file that already holds a word twice keeps working, only its lookups by word
        // scan the table.
    }
    ExecuteOrderIndexes();
}

void Dictionary::ExecuteOrderIndexes() {
    for (const std::string& sql : OrderIndexes(blockable)) {
        Execute(sql.c_str());
    }
}

void Dictionary::DropOrderIndexes() {
    CheckWritable();
    CloseResults();  // an index cannot be dropped under a result reading it
    DropIndexes();
    // Bulk writes touch every page of the file: with SQLite's small default page cache,
    // pages would be written out and read back again and again before the commit. Pages
    // are only held as they are used, and the cache goes back to its size afterwards.
    {
        SqliteStatement size(db, "PRAGMA cache_size");
        cacheSize = size.Step() ? size.Int(0) : 0;
    }
    Execute("PRAGMA cache_size = -65536");
}

void Dictionary::CreateOrderIndexes() {
    CheckWritable();
    CloseResults();
    ExecuteOrderIndexes();
    if (cacheSize != 0) {
        Execute(("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
        cacheSize = 0;
    }
}

void Dictionary::closeDictionary() noexcept {
    if (db != nullptr) {
        // Closing ends a run still open (a learning run given up) without its writes; the
        // words typed during it are written after.
        CloseResults();
        RollbackOpenTransaction();
    }
    try {
        // Typing's last words, when the file frees in time.
        WriteKept(kCloseWaitMs);
    } catch (const DictionaryError&) {
        // The file could not take them; nothing more can be done at closing.
    }
    kept.clear();
    if (writeAheadLog) {
        // The last connection leaves the file with its plain journal, as a file at rest
        // must be to be read where its folder cannot be written (a log needs companions
        // there). Another connection still open keeps the log: nothing waits for it.
        sqlite3_busy_timeout(db, 0);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    if (openLevel != nullptr) {
        openLevel->Detach();
        openLevel = nullptr;
    }
    statements.reset();
    connection.reset();
    db = nullptr;
    readOnly = false;
    blockable = false;
    hasPairs = false;
    writeAheadLog = false;
    cacheSize = 0;
    wordTotals.reset();
    followerTotals.clear();
}

void Dictionary::Execute(const char* sql) {
    SqliteStatement statement(db, sql);
    statement.Run();
}

Dictionary::Statements& Dictionary::Use() {
    if (!statements) {
        throw DictionaryError("The dictionary is not open.");
    }
    return *statements;
}

void Dictionary::CheckWritable() const {
    if (readOnly) {
        throw DictionaryError("The dictionary is open read-only.");
    }
}

template <typename... Values>
void Dictionary::RunWrite(SqliteStatement& statement, const Values&... values) {
    CheckWritable();
    SqliteStatement::Use use(statement);
    int index = 0;
    (statement.Bind(++index, values), ...);
    statement.Run();
}

void Dictionary::FinishOpenLevel() {
    if (openLevel != nullptr) {
        openLevel->ReadAll();
    }
}

void Dictionary::LevelFinished(const LevelResult* level) noexcept {
    if (openLevel == level) {
        openLevel = nullptr;
    }
}

std::string Dictionary::CheckIntegrity() {
    if (db == nullptr) {
        throw DictionaryError("The dictionary is not open.");
    }
    // The quick check reads every page and row and finds what a crash or a failing disk
    // leaves behind, in a tenth of the full check's time: it runs at every start.
    SqliteStatement check(db, "PRAGMA quick_check(1)");
    if (!check.Step()) {
        return "the integrity check gave no answer";
    }
    const std::string answer = check.Text(0);
    return answer == "ok" ? std::string() : answer;
}

std::string Dictionary::letterKey(char c) {
    if (c >= 'a' && c <= 'z') {
        return std::string(1, static_cast<char>('0' + LetterDigit(c)));
    }
    if (c != '\0' && punctuationCycle.find(c) != std::string_view::npos) {
        return "7";
    }
    return {};
}

std::string Dictionary::wordKey(std::string_view word) {
    if (!IsPrintableWord(word)) {
        return {};
    }
    std::string key;
    key.reserve(word.size());
    for (char c : word) {
        key += letterKey(c);
    }
    return key;
}

std::string Dictionary::LowerCase(std::string text) {
    return Lower(std::move(text));
}

bool Dictionary::IsPrintableWord(std::string_view text) {
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 33 || code > 126) {
            return false;
        }
    }
    return true;
}

std::vector<std::int64_t> Dictionary::SelectFollowers(std::string_view previous,
                                                      std::string_view key) {
    Statements& s = Use();
    std::vector<std::int64_t> rows;
    if (!hasPairs || previous.empty() || key.empty()) {
        return rows;
    }
    SqliteStatement::Use use(s.selectFollowers);
    s.selectFollowers.Bind(1, previous);
    s.selectFollowers.Bind(2, key);
    while (s.selectFollowers.Step()) {
        rows.push_back(s.selectFollowers.Int(0));
    }
    return rows;
}

std::unique_ptr<LevelResult> Dictionary::OpenLevel(std::string_view digits, int maxKeyLength,
                                                   std::string_view previous) {
    Statements& s = Use();
    FinishOpenLevel();
    // Read before the level's statement starts: one result at a time.
    std::vector<std::int64_t> first = SelectFollowers(previous, digits);
    const auto typed = digits.size();
    SqliteStatement* select = nullptr;
    if (typed == 1 && maxKeyLength == 3) {
        select = &s.selectLevel1;
    } else if (typed == 2 && maxKeyLength == 4) {
        select = &s.selectLevel2;
    } else if (typed == 3 && maxKeyLength <= 0) {
        select = &s.selectLevel3;
    } else if (typed == 4 && maxKeyLength <= 0) {
        select = &s.selectLevel4;
    } else if (typed == 5 && maxKeyLength <= 0) {
        select = &s.selectLevel5;
    } else {
        select = maxKeyLength > 0 ? &s.selectBoundedLevel : &s.selectLevel;
    }
    select->Reset();
    if (select == &s.selectLevel || select == &s.selectBoundedLevel) {
        // Every key that begins with the digits lies in [digits, digits with its last
        // digit + 1): '9' + 1 is ':', still above every digit.
        std::string upper(digits);
        if (!upper.empty()) {
            upper.back() = static_cast<char>(upper.back() + 1);
        }
        select->Bind(1, digits);
        select->Bind(2, upper);
        if (maxKeyLength > 0) {
            select->Bind(3, static_cast<std::int64_t>(maxKeyLength));
        }
    } else {
        select->Bind(1, digits);
    }
    std::unique_ptr<LevelResult> level(new LevelResult(*this, *select, std::move(first)));
    if (digits.empty()) {
        level->Finish();  // no digits, no level
    } else {
        openLevel = level.get();
    }
    return level;
}

std::unique_ptr<LevelResult> Dictionary::OpenRankedLevel(std::string_view digits, int maxKeyLength,
                                                         std::vector<std::int64_t> first) {
    std::unique_ptr<LevelResult> level = OpenLevel(digits, maxKeyLength);
    level->PutFirst(std::move(first));
    return level;
}

std::optional<CandidateStats> Dictionary::ReadCandidateStats(std::int64_t rowid,
                                                             std::int64_t previousRow) {
    Statements& s = Use();
    SqliteStatement::Use use(s.candidateStats);
    s.candidateStats.Bind(1, rowid);
    s.candidateStats.Bind(2, previousRow);
    if (!s.candidateStats.Step()) {
        return std::nullopt;
    }
    return CandidateStats{s.candidateStats.Int(0), s.candidateStats.Int(1),
                          s.candidateStats.Int(2), s.candidateStats.Int(3),
                          s.candidateStats.Int(5), s.candidateStats.Int(4)};
}

void Dictionary::ForgetStaleTotals() {
    // Rows this connection wrote since the totals were counted; a few hundred uses move
    // them by a trifle.
    constexpr std::int64_t kStaleChanges = 1000;
    const std::int64_t changes = sqlite3_total_changes64(db);
    if (changes - totalsChanges >= kStaleChanges) {
        wordTotals.reset();
        followerTotals.clear();
        totalsChanges = changes;
    }
}

FollowerTotals Dictionary::SelectFollowerTotals(std::int64_t previousRow) {
    Statements& s = Use();
    if (!hasPairs || previousRow == 0) {
        return {};
    }
    ForgetStaleTotals();
    if (const auto kept = followerTotals.find(previousRow); kept != followerTotals.end()) {
        return kept->second;
    }
    constexpr std::size_t kKeptWords = 4096;
    if (followerTotals.size() >= kKeptWords) {
        followerTotals.clear();
    }
    SqliteStatement::Use use(s.followerTotals);
    s.followerTotals.Bind(1, previousRow);
    FollowerTotals totals;
    if (s.followerTotals.Step()) {
        totals =
            FollowerTotals{static_cast<double>(s.followerTotals.Int(0)), s.followerTotals.Int(1)};
    }
    followerTotals.emplace(previousRow, totals);
    return totals;
}

WordTotals Dictionary::SelectWordTotals() {
    Statements& s = Use();
    ForgetStaleTotals();
    if (wordTotals) {
        return *wordTotals;
    }
    FinishOpenLevel();
    WordTotals totals;
    SqliteStatement::Use use(s.wordTotals);
    while (s.wordTotals.Step()) {
        const auto factoryPri = static_cast<double>(s.wordTotals.Int(0));
        totals.factory += static_cast<double>(s.wordTotals.Int(1)) * std::exp2(factoryPri / 2);
        totals.learned += static_cast<double>(s.wordTotals.Int(2));
    }
    wordTotals = totals;
    return totals;
}

std::vector<WordRow> Dictionary::SelectLevel(std::string_view digits, int maxKeyLength) {
    return OpenLevel(digits, maxKeyLength)->TakeRows();
}

std::vector<WordRow> Dictionary::SelectExactKey(std::string_view key) {
    Statements& s = Use();
    SqliteStatement::Use use(s.selectExactKey);
    s.selectExactKey.Bind(1, key);
    std::vector<WordRow> rows;
    while (s.selectExactKey.Step()) {
        rows.push_back(
            WordRow{s.selectExactKey.Int(0), s.selectExactKey.Text(1), s.selectExactKey.Text(2)});
    }
    return rows;
}

void Dictionary::FillRow(WordRow& row) {
    Statements& s = Use();
    SqliteStatement::Use use(s.readRow);
    s.readRow.Bind(1, row.rowid);
    if (s.readRow.Step()) {
        row.word = s.readRow.Text(0);
        row.key = s.readRow.Text(1);
    }
}

bool Dictionary::RaisePriority(std::int64_t rowid, std::string_view word) {
    if (keeping) {
        kept.push_back({KeptWrite::Kind::kRaise, rowid, std::string(word), {}, 1});
        return true;
    }
    RunWrite(Use().raisePriority, rowid, word);
    return sqlite3_changes(db) > 0;
}

std::optional<FoundWord> Dictionary::FindWord(std::string_view word) {
    Statements& s = Use();
    SqliteStatement::Use use(s.findWord);
    s.findWord.Bind(1, word);
    if (!s.findWord.Step()) {
        return std::nullopt;
    }
    return ReadFound(s.findWord);
}

FoundWord Dictionary::ReadFound(const SqliteStatement& row) {
    return FoundWord{row.Int(0), row.Text(1), row.Text(2), row.Int(3), row.Int(4), row.Int(5) != 0};
}

std::optional<FoundWord> Dictionary::ReadEntry(std::int64_t rowid) {
    Statements& s = Use();
    SqliteStatement::Use use(s.readEntry);
    s.readEntry.Bind(1, rowid);
    if (!s.readEntry.Step()) {
        return std::nullopt;
    }
    return ReadFound(s.readEntry);
}

std::string Dictionary::UserWordCondition(WordFilter filter) const {
    const std::string blocked = blockable ? "blocked <> 0" : "0";
    switch (filter) {
        case WordFilter::kAll:
            return "1";
        case WordFilter::kYours:
            return "(default_pri = 0 OR priority <> default_pri OR " + blocked + ")";
        case WordFilter::kAdded:
            return "default_pri = 0";
        case WordFilter::kChanged:
            return "(default_pri > 0 AND priority <> default_pri)";
        case WordFilter::kBlocked:
            return blocked;
    }
    return "1";
}

std::vector<std::int64_t> Dictionary::SearchWords(std::string_view text, WordFilter filter) {
    Use();
    FinishOpenLevel();
    const std::string lowered = LowerCase(std::string(text));
    const bool digits =
        !lowered.empty() && lowered.find_first_not_of("0123456789") == std::string::npos;
    // Rarely run, so prepared per search; the text is always a bound parameter.
    SqliteStatement search(db, "SELECT rowid FROM words WHERE " + UserWordCondition(filter) +
                                   " AND (?1 = '' OR instr(lower(word), ?1) > 0 OR "
                                   "(?2 <> '' AND substr(key, 1, length(?2)) = ?2)) "
                                   "ORDER BY word COLLATE NOCASE, rowid");
    search.Bind(1, lowered);
    search.Bind(2, digits ? std::string_view(lowered) : std::string_view());
    std::vector<std::int64_t> rows;
    while (search.Step()) {
        rows.push_back(search.Int(0));
    }
    return rows;
}

void Dictionary::ForEachUserWord(const std::function<void(const FoundWord&)>& visit) {
    Use();
    FinishOpenLevel();
    SqliteStatement select(db, std::string("SELECT rowid, word, key, priority, default_pri, ") +
                                   (blockable ? "blocked" : "0") + " FROM words WHERE " +
                                   UserWordCondition(WordFilter::kYours) + " ORDER BY rowid");
    while (select.Step()) {
        visit(ReadFound(select));
    }
}

bool Dictionary::DeleteAddedWord(std::int64_t rowid) {
    RunWrite(Use().deleteAdded, rowid);
    return sqlite3_changes(db) > 0;
}

bool Dictionary::RestoreFactoryPriority(std::int64_t rowid) {
    RunWrite(Use().restorePriority, rowid);
    return sqlite3_changes(db) > 0;
}

bool Dictionary::SetBlocked(std::int64_t rowid, bool blocked) {
    if (!blockable) {
        throw DictionaryError("The dictionary " + file.string() +
                              " is of an older kind that Numquill could not bring up to date, so "
                              "it cannot block words.");
    }
    RunWrite(Use().setBlocked, rowid, static_cast<std::int64_t>(blocked ? 1 : 0));
    return sqlite3_changes(db) > 0;
}

bool Dictionary::RaisePriorityTo(std::int64_t rowid, std::int64_t priority) {
    RunWrite(Use().raiseTo, rowid, priority);
    return sqlite3_changes(db) > 0;
}

bool Dictionary::SetPriority(std::int64_t rowid, std::int64_t priority) {
    RunWrite(Use().setPriority, rowid, priority);
    return sqlite3_changes(db) > 0;
}

bool Dictionary::SetPairCount(std::string_view previous, std::string_view word,
                              std::int64_t count) {
    if (!hasPairs) {
        return false;
    }
    RunWrite(Use().setPairCount, previous, word, count);
    return sqlite3_changes(db) > 0;
}

void Dictionary::RestoreFactoryState() {
    WriteTogether([this] {
        RunWrite(Use().factoryState);
        RunWrite(Use().clearPairs);
    });
}

bool Dictionary::RaiseWordPriority(std::string_view word, std::int64_t amount) {
    RunWrite(Use().raiseWordPriority, word, amount);
    return sqlite3_changes(db) > 0;
}

std::int64_t Dictionary::RaiseWordPriorityRow(std::string_view word, std::int64_t amount) {
    CheckWritable();
    Statements& s = Use();
    SqliteStatement::Use use(s.raiseWordRow);
    s.raiseWordRow.Bind(1, word);
    s.raiseWordRow.Bind(2, amount);
    const std::int64_t rowid = s.raiseWordRow.Step() ? s.raiseWordRow.Int(0) : 0;
    // A RETURNING statement writes when it runs to its end.
    while (s.raiseWordRow.Step()) {
    }
    return rowid;
}

std::vector<std::int64_t> Dictionary::RaiseRowPriorities(std::span<const RowRaise> raises) {
    CheckWritable();
    Statements& s = Use();
    std::vector<std::int64_t> raised;
    if (raises.size() >= kRowsPerStatement) {
        const auto [low, high] = std::minmax_element(
            raises.begin(), raises.end(),
            [](const RowRaise& a, const RowRaise& b) { return a.rowid < b.rowid; });
        // Rows close together (learning raises most of the words of a dictionary, in the
        // order of their rows) are raised by a walk over their range.
        if (static_cast<std::uint64_t>(high->rowid - low->rowid) < 4 * raises.size()) {
            s.raiseFunction.Set(raises);
            RunWrite(s.raiseRange, low->rowid, high->rowid);
            raised = s.raiseFunction.Answered();
            s.raiseFunction.Set({});
            return raised;
        }
    }
    while (!raises.empty()) {
        const bool many = raises.size() >= kRowsPerStatement;
        SqliteStatement& statement = many ? s.raiseRows : s.raiseRow;
        SqliteStatement::Use use(statement);
        int index = 0;
        for (const RowRaise& raise : raises.first(many ? kRowsPerStatement : 1)) {
            statement.Bind(++index, raise.rowid);
            statement.Bind(++index, raise.word);
            statement.Bind(++index, raise.amount);
        }
        while (statement.Step()) {
            raised.push_back(statement.Int(0));
        }
        raises = raises.subspan(many ? kRowsPerStatement : 1);
    }
    return raised;
}

void Dictionary::ForEachKey(const std::function<void(std::int64_t rowid, std::string_view key,
                                                     std::string_view word)>& visit) {
    Use();
    FinishOpenLevel();
    SqliteStatement select(db, "SELECT rowid, key, word FROM words ORDER BY rowid");
    while (select.Step()) {
        visit(select.Int(0), select.TextView(1), select.TextView(2));
    }
}

std::int64_t Dictionary::InsertWord(std::string_view word, std::string_view key,
                                    std::int64_t priority, std::int64_t defaultPri) {
    if (keeping) {
        // Typing adds only words of its own (no factory priority).
        kept.push_back({KeptWrite::Kind::kAdd, 0, std::string(word), std::string(key), priority});
        return 0;
    }
    RunWrite(Use().insertWord, word, key, priority, defaultPri);
    return sqlite3_last_insert_rowid(db);
}

std::vector<std::int64_t> Dictionary::InsertNewRows(std::span<const NewRow> rows) {
    CheckWritable();
    Statements& s = Use();
    std::vector<std::int64_t> added(rows.size(), 0);
    for (std::size_t first = 0; first < rows.size();) {
        const bool many = rows.size() - first >= kRowsPerStatement;
        const std::size_t count = many ? kRowsPerStatement : 1;
        SqliteStatement& statement = many ? s.insertNewRows : s.insertNewRow;
        SqliteStatement::Use use(statement);
        int index = 0;
        for (std::size_t i = first; i < first + count; ++i) {
            statement.Bind(++index, rows[i].word);
            statement.Bind(++index, rows[i].key);
            statement.Bind(++index, rows[i].priority);
        }
        // Rows come back in no set order: each goes to the first of its word still without
        // one (a word given twice is added once).
        std::size_t next = first;
        while (statement.Step()) {
            const std::string word = statement.Text(1);
            for (std::size_t tried = 0; tried < count; ++tried) {
                const std::size_t i = next;
                next = next + 1 == first + count ? first : next + 1;
                if (added[i] == 0 && rows[i].word == word) {
                    added[i] = statement.Int(0);
                    break;
                }
            }
        }
        first += count;
    }
    return added;
}

void Dictionary::ClearPriorities() {
    WriteTogether([this] {
        RunWrite(Use().clearPriorities);
        RunWrite(Use().clearPairs);
    });
}

void Dictionary::RestoreDefaultPriorities() {
    WriteTogether([this] {
        RunWrite(Use().restoreDefaults);
        RunWrite(Use().clearPairs);
    });
}

void Dictionary::WriteTogether(const std::function<void()>& writes) {
    CheckWritable();
    // Inside a caller's transaction the writes are part of it; alone they get their own.
    if (sqlite3_get_autocommit(db) == 0) {
        writes();
        return;
    }
    BeginTransaction();
    try {
        writes();
    } catch (...) {
        RollbackTransaction();
        throw;
    }
    CommitTransaction();
}

void Dictionary::ReadTogether(const std::function<void()>& reads) {
    Statements& s = Use();
    if (sqlite3_get_autocommit(db) == 0) {
        reads();
        return;
    }
    {
        SqliteStatement::Use use(s.beginRead);
        s.beginRead.Run();
    }
    try {
        reads();
    } catch (...) {
        RollbackTransaction();
        throw;
    }
    SqliteStatement::Use use(s.commit);
    s.commit.Run();
}

bool Dictionary::AddPair(std::string_view previous, std::string_view word, std::int64_t amount) {
    if (!hasPairs) {
        return false;
    }
    if (keeping) {
        kept.push_back(
            {KeptWrite::Kind::kPair, 0, std::string(word), std::string(previous), amount});
        return true;
    }
    RunWrite(Use().addPair, previous, word, amount);
    return sqlite3_changes(db) > 0;
}

void Dictionary::AddPairsByRow(std::span<const RowPair> pairs) {
    if (!hasPairs) {
        return;
    }
    Statements& s = Use();
    while (pairs.size() >= kRowsPerStatement) {
        CheckWritable();
        SqliteStatement::Use use(s.addPairsByRow);
        int index = 0;
        for (const RowPair& pair : pairs.first(kRowsPerStatement)) {
            s.addPairsByRow.Bind(++index, pair.previous);
            s.addPairsByRow.Bind(++index, pair.next);
            s.addPairsByRow.Bind(++index, pair.amount);
        }
        s.addPairsByRow.Run();
        pairs = pairs.subspan(kRowsPerStatement);
    }
    for (const RowPair& pair : pairs) {
        RunWrite(s.addPairByRow, pair.previous, pair.next, pair.amount);
    }
}

bool Dictionary::RaisePairTo(std::string_view previous, std::string_view word, std::int64_t count) {
    if (!hasPairs) {
        return false;
    }
    RunWrite(Use().raisePairTo, previous, word, count);
    return sqlite3_changes(db) > 0;
}

std::int64_t Dictionary::PairCount(std::string_view previous, std::string_view word) {
    Statements& s = Use();
    SqliteStatement::Use use(s.pairCount);
    s.pairCount.Bind(1, previous);
    s.pairCount.Bind(2, word);
    return s.pairCount.Step() ? s.pairCount.Int(0) : 0;
}

std::int64_t Dictionary::PairTotal() {
    Statements& s = Use();
    SqliteStatement::Use use(s.pairTotal);
    return s.pairTotal.Step() ? s.pairTotal.Int(0) : 0;
}

void Dictionary::ForEachPair(
    const std::function<void(const std::string&, const std::string&, std::int64_t)>& visit) {
    Use();
    if (!hasPairs) {
        return;
    }
    FinishOpenLevel();
    SqliteStatement select(db,
                           "SELECT p.word, n.word, pairs.count FROM pairs "
                           "JOIN words p ON p.rowid = pairs.prev "
                           "JOIN words n ON n.rowid = pairs.next ORDER BY pairs.prev, pairs.next");
    while (select.Step()) {
        visit(select.Text(0), select.Text(1), select.Int(2));
    }
}

void Dictionary::CloseResults() noexcept {
    if (openLevel != nullptr) {
        openLevel->Detach();
        openLevel = nullptr;
    }
    if (!statements) {
        return;
    }
    for (SqliteStatement* statement :
         {&statements->selectLevel1,      &statements->selectLevel2,
          &statements->selectLevel3,      &statements->selectLevel4,
          &statements->selectLevel5,      &statements->selectBoundedLevel,
          &statements->selectLevel,       &statements->selectExactKey,
          &statements->readRow,           &statements->raisePriority,
          &statements->findWord,          &statements->readEntry,
          &statements->deleteAdded,       &statements->restorePriority,
          &statements->setBlocked,        &statements->raiseTo,
          &statements->raiseWordPriority, &statements->insertWord,
          &statements->raiseWordRow,      &statements->raiseRow,
          &statements->raiseRows,         &statements->clearPriorities,
          &statements->restoreDefaults,   &statements->wordCount,
          &statements->selectFollowers,   &statements->addPair,
          &statements->addPairByRow,      &statements->addPairsByRow,
          &statements->raisePairTo,       &statements->pairCount,
          &statements->clearPairs,        &statements->pairTotal,
          &statements->setPriority,       &statements->setPairCount,
          &statements->factoryState}) {
        statement->Reset();
    }
}

std::int64_t Dictionary::WordCount() {
    Statements& s = Use();
    SqliteStatement::Use use(s.wordCount);
    return s.wordCount.Step() ? s.wordCount.Int(0) : 0;
}

void Dictionary::BeginTransaction() {
    RunWrite(Use().begin);
}

void Dictionary::CommitTransaction() {
    Statements& s = Use();
    SqliteStatement::Use use(s.commit);
    s.commit.Run();
}

void Dictionary::RollbackTransaction() noexcept {
    if (!statements || sqlite3_get_autocommit(db) != 0) {
        return;
    }
    try {
        SqliteStatement::Use use(statements->rollback);
        statements->rollback.Run();
    } catch (const DictionaryError&) {
        // Nothing more can be done; SQLite rolls back when the connection closes.
    }
}

}  // namespace nq
