#include "dictionary/dictionary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dictionary/dictionary_error.h"
#include "engines/keypad_tables.h"

namespace nq {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS words(word TEXT NOT NULL, key TEXT NOT NULL, "
    "priority INTEGER NOT NULL DEFAULT 1, default_pri INTEGER NOT NULL DEFAULT 0)";
// Lookups by word ignore letter case; the program never stores a word twice.
constexpr const char* kCreateWordIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS words_word ON words(word COLLATE NOCASE)";
// Covers the prefix range of a level and carries the columns it returns.
constexpr const char* kCreateKeyIndex =
    "CREATE INDEX IF NOT EXISTS words_key ON words(key, priority, word)";
// Levels 1 and 2 want only keys at most two digits longer than the typed ones; on the
// whole key index their range would cover a large part of the table.
constexpr const char* kCreateShortKeyIndex =
    "CREATE INDEX IF NOT EXISTS words_short_key ON words(key, priority, word) "
    "WHERE length(key) <= 4";

// The range `key >= ?1 AND key < ?2` is the digit prefix; ties of priority go by rowid,
// the order the rows were added in, so that the order of a level never changes by chance.
constexpr const char* kSelectShortLevel =
    "SELECT rowid, word, key FROM words WHERE key >= ?1 AND key < ?2 "
    "AND length(key) <= ?3 AND length(key) <= 4 ORDER BY priority DESC, rowid";
constexpr const char* kSelectBoundedLevel =
    "SELECT rowid, word, key FROM words WHERE key >= ?1 AND key < ?2 "
    "AND length(key) <= ?3 ORDER BY priority DESC, rowid";
constexpr const char* kSelectLevel =
    "SELECT rowid, word, key FROM words WHERE key >= ?1 AND key < ?2 "
    "ORDER BY priority DESC, rowid";

std::string Sentence(const std::filesystem::path& path, const std::string& why) {
    return "The dictionary " + path.string() + " could not be opened: " + why + ".";
}

}  // namespace

struct Dictionary::Statements {
    explicit Statements(sqlite3* db)
        : selectShortLevel(db, kSelectShortLevel),
          selectBoundedLevel(db, kSelectBoundedLevel),
          selectLevel(db, kSelectLevel),
          raisePriority(db,
                        "UPDATE words SET priority = priority + 1 WHERE rowid = ?1 AND word = ?2"),
          findWord(db,
                   "SELECT rowid, word, key, priority, default_pri FROM words "
                   "WHERE word = ?1 COLLATE NOCASE ORDER BY rowid LIMIT 1"),
          raiseWordPriority(db,
                            "UPDATE words SET priority = priority + ?2 WHERE rowid = "
                            "(SELECT rowid FROM words WHERE word = ?1 COLLATE NOCASE "
                            "ORDER BY rowid LIMIT 1)"),
          insertWord(db,
                     "INSERT INTO words(word, key, priority, default_pri) VALUES(?1, ?2, ?3, ?4)"),
          clearPriorities(db, "UPDATE words SET priority = 0"),
          restoreDefaults(db, "UPDATE words SET priority = default_pri"),
          wordCount(db, "SELECT count(*) FROM words"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK") {}

    SqliteStatement selectShortLevel;
    SqliteStatement selectBoundedLevel;
    SqliteStatement selectLevel;
    SqliteStatement raisePriority;
    SqliteStatement findWord;
    SqliteStatement raiseWordPriority;
    SqliteStatement insertWord;
    SqliteStatement clearPriorities;
    SqliteStatement restoreDefaults;
    SqliteStatement wordCount;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
};

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() {
    closeDictionary();
}

void Dictionary::openDictionary(const std::filesystem::path& path, Access access) {
    const bool writable = access == Access::kReadWrite;
    Open(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, false);
}

void Dictionary::CreateDictionary(const std::filesystem::path& path) {
    closeDictionary();
    // SQLite would create the file with the default mode; the dictionary holds words
    // learned from the user's own texts, so it is made readable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw DictionaryError("The dictionary " + path.string() +
                              " could not be created: " + std::strerror(errno) + ".");
    }
    ::close(fd);
    Open(path, SQLITE_OPEN_READWRITE, true);
}

void Dictionary::Open(const std::filesystem::path& path, int flags, bool mayCreateSchema) {
    closeDictionary();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, Closer> opened(raw);
    if (rc != SQLITE_OK) {
        throw DictionaryError(
            Sentence(path, raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)), rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another program holding the file (a copy being made, say) gets a moment, not the
    // key pump's whole patience.
    sqlite3_busy_timeout(raw, 250);

    connection = std::move(opened);
    db = raw;
    file = path;
    readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    try {
        if (mayCreateSchema) {
            Execute("BEGIN IMMEDIATE");
            Execute("PRAGMA user_version = 1");
            Execute(kCreateTable);
            EnsureIndexes();
            Execute("COMMIT");
        }
        // The statement fails on a file that is no database or holds no word table.
        SqliteStatement probe(db, "SELECT word, key, priority, default_pri FROM words LIMIT 0");
        probe.Run();
        if (!readOnly && !mayCreateSchema) {
            EnsureIndexes();
        }
        statements = std::make_unique<Statements>(db);
    } catch (const DictionaryError& e) {
        const std::string why = sqlite3_errmsg(db);
        closeDictionary();
        throw DictionaryError(Sentence(path, why), e.Code());
    }
}

void Dictionary::EnsureIndexes() {
    try {
        Execute(kCreateWordIndex);
    } catch (const DictionaryError&) {
        // A file that already holds a word twice keeps working, only its lookups by word
        // scan the table.
    }
    Execute(kCreateKeyIndex);
    Execute(kCreateShortKeyIndex);
}

void Dictionary::closeDictionary() noexcept {
    statements.reset();
    connection.reset();
    db = nullptr;
    readOnly = false;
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

std::string Dictionary::CheckIntegrity() {
    if (db == nullptr) {
        throw DictionaryError("The dictionary is not open.");
    }
    SqliteStatement check(db, "PRAGMA integrity_check(1)");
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

bool Dictionary::IsPrintableWord(std::string_view text) {
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 33 || code > 126) {
            return false;
        }
    }
    return true;
}

std::vector<WordRow> Dictionary::SelectLevel(std::string_view digits, int maxKeyLength) {
    Statements& s = Use();
    std::vector<WordRow> rows;
    if (digits.empty()) {
        return rows;
    }
    // Every key that begins with the digits lies in [digits, digits with its last
    // digit + 1): '9' + 1 is ':', still above every digit.
    std::string upper(digits);
    upper.back() = static_cast<char>(upper.back() + 1);

    SqliteStatement& select = maxKeyLength <= 0                 ? s.selectLevel
                              : maxKeyLength <= kShortKeyLength ? s.selectShortLevel
                                                                : s.selectBoundedLevel;
    SqliteStatement::Use use(select);
    select.Bind(1, digits);
    select.Bind(2, upper);
    if (maxKeyLength > 0) {
        select.Bind(3, static_cast<std::int64_t>(maxKeyLength));
    }
    while (select.Step()) {
        rows.push_back(WordRow{select.Int(0), select.Text(1), select.Text(2)});
    }
    return rows;
}

bool Dictionary::RaisePriority(std::int64_t rowid, std::string_view word) {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.raisePriority);
    s.raisePriority.Bind(1, rowid);
    s.raisePriority.Bind(2, word);
    s.raisePriority.Run();
    return sqlite3_changes(db) > 0;
}

std::optional<FoundWord> Dictionary::FindWord(std::string_view word) {
    Statements& s = Use();
    SqliteStatement::Use use(s.findWord);
    s.findWord.Bind(1, word);
    if (!s.findWord.Step()) {
        return std::nullopt;
    }
    return FoundWord{s.findWord.Int(0), s.findWord.Text(1), s.findWord.Text(2), s.findWord.Int(3),
                     s.findWord.Int(4)};
}

bool Dictionary::RaiseWordPriority(std::string_view word, std::int64_t amount) {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.raiseWordPriority);
    s.raiseWordPriority.Bind(1, word);
    s.raiseWordPriority.Bind(2, amount);
    s.raiseWordPriority.Run();
    return sqlite3_changes(db) > 0;
}

void Dictionary::InsertWord(std::string_view word, std::string_view key, std::int64_t priority,
                            std::int64_t defaultPri) {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.insertWord);
    s.insertWord.Bind(1, word);
    s.insertWord.Bind(2, key);
    s.insertWord.Bind(3, priority);
    s.insertWord.Bind(4, defaultPri);
    s.insertWord.Run();
}

void Dictionary::ClearPriorities() {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.clearPriorities);
    s.clearPriorities.Run();
}

void Dictionary::RestoreDefaultPriorities() {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.restoreDefaults);
    s.restoreDefaults.Run();
}

void Dictionary::CloseResults() noexcept {
    if (!statements) {
        return;
    }
    for (SqliteStatement* statement :
         {&statements->selectShortLevel, &statements->selectBoundedLevel, &statements->selectLevel,
          &statements->raisePriority, &statements->findWord, &statements->raiseWordPriority,
          &statements->insertWord, &statements->clearPriorities, &statements->restoreDefaults,
          &statements->wordCount}) {
        statement->Reset();
    }
}

std::int64_t Dictionary::WordCount() {
    Statements& s = Use();
    SqliteStatement::Use use(s.wordCount);
    return s.wordCount.Step() ? s.wordCount.Int(0) : 0;
}

std::int64_t Dictionary::ChangeCount() const {
    return db != nullptr ? sqlite3_total_changes64(db) : 0;
}

void Dictionary::BeginTransaction() {
    Statements& s = Use();
    CheckWritable();
    SqliteStatement::Use use(s.begin);
    s.begin.Run();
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
