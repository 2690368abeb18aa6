/*
 * Walks a statement of row ids one step at a time and remembers each new id, so that positions
 * stay fixed and earlier rows need no second read. HasRow, PositionOf and ReadAll advance through
 * ReadRow, while Row fetches a word on first use. The end of the walk or a failure leads to
 * Finish, after which answers come from the remembered rows alone.
 */
#include "dictionary/level_result.h"

#include "dictionary/dictionary.h"

namespace nq {

LevelResult::LevelResult(Dictionary& owner, SqliteStatement& statement,
                         std::vector<std::int64_t> first)
    : owner(owner), statement(&statement) {
    PutFirst(std::move(first));
}

// Repeated ids are dropped: {7, 3, 7} gives 7 position 0 and 3 position 1, with firstCount 2.
void LevelResult::PutFirst(std::vector<std::int64_t> first) {
    for (const std::int64_t rowid : first) {
        if (positions.emplace(rowid, static_cast<std::int64_t>(rows.size())).second) {
            rows.push_back(WordRow{rowid, {}, {}});
            filled.push_back(false);
        }
    }
    firstCount = static_cast<std::int64_t>(rows.size());
}

LevelResult::~LevelResult() {
    Finish();
}

// True means the statement gave a row, not that rows grew, so callers loop and check again.
bool LevelResult::ReadRow() {
    if (statement == nullptr) {
        return false;
    }
    bool more = false;
    try {
        more = statement->Step();
    } catch (...) {
        // Resets the statement before the error goes on, so it is not left in the middle of a
        // walk.
        Finish();
        throw;
    }
    if (!more) {
        Finish();
        return false;
    }
    if (firstCount > 0 && positions.contains(statement->Int(0))) {
        return true;  // put first already
    }
    const auto position = static_cast<std::int64_t>(rows.size());
    rows.push_back(WordRow{statement->Int(0), {}, {}});
    filled.push_back(false);
    positions.emplace(rows.back().rowid, position);
    return true;
}

// The position is not checked, so HasRow must have confirmed it. The reference lasts only until
// further reading makes rows grow.
const WordRow& LevelResult::Row(std::int64_t position) {
    const auto at = static_cast<std::size_t>(position);
    if (!filled[at]) {
        owner.FillRow(rows[at]);
        // Set after the fetch, so a fetch that throws is tried again next time.
        filled[at] = true;
    }
    return rows[at];
}

bool LevelResult::HasRow(std::int64_t position) {
    if (position < 0) {
        return false;
    }
    while (static_cast<std::int64_t>(rows.size()) <= position) {
        if (!ReadRow()) {
            return false;
        }
    }
    return true;
}

std::int64_t LevelResult::Count() {
    ReadAll();
    return static_cast<std::int64_t>(rows.size());
}

std::optional<std::int64_t> LevelResult::PositionOf(std::int64_t rowid) {
    for (auto found = positions.find(rowid); found == positions.end();
         found = positions.find(rowid)) {
        if (!ReadRow()) {
            return std::nullopt;
        }
    }
    return positions.at(rowid);
}

std::optional<std::int64_t> LevelResult::KnownPosition(std::int64_t rowid) const {
    const auto found = positions.find(rowid);
    if (found == positions.end()) {
        return std::nullopt;
    }
    return found->second;
}

void LevelResult::ReadAll() {
    while (ReadRow()) {
    }
}

// Moves the rows out and clears the lookups, so this is the last use of the result.
std::vector<WordRow> LevelResult::TakeRows() {
    ReadAll();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row(static_cast<std::int64_t>(i));
    }
    positions.clear();
    filled.clear();
    return std::move(rows);
}

void LevelResult::Finish() noexcept {
    if (statement != nullptr) {
        statement->Reset();
        // Cleared before the owner is told, so another Finish, such as the destructor's, does
        // nothing.
        statement = nullptr;
        owner.LevelFinished(this);
    }
}

// Like Finish but without calling the owner; the destructor then leaves the owner alone too.
void LevelResult::Detach() noexcept {
    if (statement != nullptr) {
        statement->Reset();
        statement = nullptr;
    }
}

}  // namespace nq
