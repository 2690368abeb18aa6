#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <vector>

#include "dictionary/row_raise.h"

namespace nq {

// The SQL function `learned_raise(rowid, word)` of a connection: the amount given for the
// row while it still holds the word (compared as the word index compares, ignoring ASCII
// letter case), else NULL. A single UPDATE that walks a range of rows with it raises
// thousands of rows for the cost of a scan; a statement that carries its rows as
// parameters pays for a search per row. Registered while the object lives; the object
// must outlive every statement that calls the function.
class RowRaiseFunction {
  public:
    explicit RowRaiseFunction(sqlite3* db);
    ~RowRaiseFunction();
    RowRaiseFunction(const RowRaiseFunction&) = delete;
    RowRaiseFunction& operator=(const RowRaiseFunction&) = delete;

    // The raises the function answers from until the next call; they must stay alive
    // while it runs.
    void Set(std::span<const RowRaise> raises);
    // The rows of the raises the function has answered since Set.
    std::vector<std::int64_t> Answered() const;

  private:
    static void Call(sqlite3_context* context, int count, sqlite3_value** values);

    sqlite3* db;
    struct Raise {
        const RowRaise* raise = nullptr;
        bool answered = false;
    };
    std::vector<Raise> byRow;
};

}  // namespace nq
