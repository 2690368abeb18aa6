#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace nq {

// One prepared statement of a connection. Parameters are bound, never pasted into
// the text. A statement that stepped is reset by `Reset` (or by the next `Bind`
// after `Reset`), which also closes the result it was producing.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    // Prepares `sql` for repeated use. Throws DictionaryError when it cannot.
    SqliteStatement(sqlite3* db, std::string_view sql);

    bool IsPrepared() const { return static_cast<bool>(stmt); }

    // Resets the statement when the scope that uses it ends, however it ends.
    class Use {
      public:
        explicit Use(SqliteStatement& statement) : statement(statement) {}
        ~Use() { statement.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        SqliteStatement& statement;
    };

    // Parameters are numbered from 1.
    void Bind(int index, std::string_view text);
    void Bind(int index, std::int64_t value);

    // The next row: true while one is there. Throws DictionaryError on failure.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    void Reset() noexcept;

    // Columns of the current row, numbered from 0.
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    // The same without a copy: valid until the next Step or Reset.
    std::string_view TextView(int column) const;

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
    };

    [[noreturn]] void Fail(int rc) const;

    sqlite3* db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt;
};

}  // namespace nq
