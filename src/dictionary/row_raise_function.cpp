/*
 * Tells a running SQL statement how much to raise a row by. Set sorts pointers to the caller's
 * raises by row; SQLite then runs Call, which finds the raise by binary search, compares the word
 * and marks the raise as answered. Answered collects those marks afterwards, before the next Set
 * discards them.
 */
#include "dictionary/row_raise_function.h"

#include <algorithm>
#include <string_view>

#include "dictionary/dictionary_error.h"

namespace nq {

RowRaiseFunction::RowRaiseFunction(sqlite3* db) : db(db) {
    // Direct only: no trigger or view of a file may call it.
    const int rc =
        sqlite3_create_function_v2(db, "learned_raise", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                                   &Call, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw DictionaryError(sqlite3_errmsg(db), rc);
    }
}

RowRaiseFunction::~RowRaiseFunction() {
    // Registering the same name, argument count and encoding with null callbacks removes the
    // function, so SQLite no longer holds a pointer to this object.
    sqlite3_create_function_v2(db, "learned_raise", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
}

void RowRaiseFunction::Set(std::span<const RowRaise> raises) {
    byRow.clear();
    for (const RowRaise& raise : raises) {
        byRow.push_back({&raise});
    }
    // Call's binary search needs row order. Of two raises for one row, the first given stays in
    // front and is the one that answers.
    std::stable_sort(byRow.begin(), byRow.end(), [](const Raise& a, const Raise& b) {
        return a.raise->rowid < b.raise->rowid;
    });
}

std::vector<std::int64_t> RowRaiseFunction::Answered() const {
    std::vector<std::int64_t> rows;
    for (const Raise& r : byRow) {
        if (r.answered) {
            rows.push_back(r.raise->rowid);
        }
    }
    return rows;
}

void RowRaiseFunction::Call(sqlite3_context* context, int, sqlite3_value** values) {
    auto& self = *static_cast<RowRaiseFunction*>(sqlite3_user_data(context));
    const sqlite3_int64 rowid = sqlite3_value_int64(values[0]);
    const auto found =
        std::lower_bound(self.byRow.begin(), self.byRow.end(), rowid,
                         [](const Raise& r, sqlite3_int64 row) { return r.raise->rowid < row; });
    if (found == self.byRow.end() || found->raise->rowid != rowid) {
        return;  // NULL: not a row to raise
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    // The size is read after the text, since asking for the text may convert the value to UTF-8
    // and change its length.
    const int size = sqlite3_value_bytes(values[1]);
    const std::string_view word = found->raise->word;
    if (text == nullptr || static_cast<std::size_t>(size) != word.size() ||
        sqlite3_strnicmp(text, word.data(), size) != 0) {
        return;  // the row holds another word now
    }
    found->answered = true;
    sqlite3_result_int64(context, found->raise->amount);
}

}  // namespace nq
