/*
 * Wraps one SQLite statement from preparing to finalizing and turns failing result codes into
 * DictionaryError. Values are bound first, then Step moves from row to row while Int, Text and
 * TextView read the current one, and Reset makes the statement ready to bind again. The
 * constructor, Bind and Step hand SQLite's failures to Fail, which picks the sentence the user
 * reads.
 */
#include "dictionary/sqlite_statement.h"

#include <climits>

#include "dictionary/dictionary_error.h"
#include "platform/file_error_words.h"

namespace nq {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Owned before the result is checked, so nothing SQLite returned can leak when Fail throws.
    stmt.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(rc);
    }
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // SQLite takes the length as an int here; a larger size would not survive the cast below.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw DictionaryError("The text is too long for the dictionary.", SQLITE_TOOBIG);
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    const int rc = sqlite3_bind_text(stmt.get(), index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        Fail(rc);
    }
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt.get(), index, value);
    if (rc != SQLITE_OK) {
        Fail(rc);
    }
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(rc);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() noexcept {
    if (stmt) {
        // The result code is dropped: sqlite3_reset repeats the failure of the last step, which
        // Step has thrown already.
        sqlite3_reset(stmt.get());
        sqlite3_clear_bindings(stmt.get());
    }
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt.get(), column);
}

std::string SqliteStatement::Text(int column) const {
    return std::string(TextView(column));
}

std::string_view SqliteStatement::TextView(int column) const {
    const auto* text = sqlite3_column_text(stmt.get(), column);
    // An SQL NULL comes back as an empty view, the same as an empty text.
    if (text == nullptr) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), column)));
}

void SqliteStatement::Fail(int rc) const {
    // What the user can act on, in their words: a full disk, a read-only file or folder, a
    // missing file, another program; SQLite's own text for the rest.
    const int system = db != nullptr ? sqlite3_system_errno(db) : 0;
    // The low byte is the primary code; extended codes add detail above it. SQLITE_IOERR_READ,
    // 266, becomes 10, SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_FULL:
            throw DictionaryError("The dictionary could not be written: the disk is full.", rc);
        case SQLITE_READONLY:
            throw DictionaryError(
                "The dictionary could not be written: the file or its folder is read-only.", rc);
        case SQLITE_CANTOPEN:
            throw DictionaryError(
                "The dictionary could not be opened: " +
                    (system != 0 ? FileErrorWords(system)
                                 : std::string("it is missing or its folder cannot be read")) +
                    ".",
                rc);
        case SQLITE_IOERR:
            if (system != 0) {
                throw DictionaryError(
                    "The dictionary could not be read or written: " + FileErrorWords(system) + ".",
                    rc);
            }
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw DictionaryError("The dictionary is in use by another program just now.", rc);
        default:
            break;
    }
    std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The connection may hold no error for this code, and its message then reads as success; the
    // general text for rc is used instead.
    if (why.empty() || why == "not an error") {
        why = sqlite3_errstr(rc);
    }
    throw DictionaryError("The dictionary failed: " + why + ".", rc);
}

}  // namespace nq
