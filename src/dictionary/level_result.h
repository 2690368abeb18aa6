#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dictionary/sqlite_statement.h"

namespace nq {

class Dictionary;

// One row of a level: a word whose key begins with the typed digits.
struct WordRow {
    std::int64_t rowid = 0;
    std::string word;
    std::string key;
};

// The rows of one level, highest priority first, read from the store only as far as
// they are asked for: prediction usually wants the first few of many. The walk reads
// only row ids, straight from an index; a row's word is fetched when the row is looked
// at. Positions are 0-based and never change once read; the exact count is there too,
// at the price of walking the rest. A row written while the level is open may or may
// not show among the rows not walked yet; writes are committed at once all the same.
class LevelResult {
  public:
    ~LevelResult();
    LevelResult(const LevelResult&) = delete;
    LevelResult& operator=(const LevelResult&) = delete;

    // Whether a row stands at `position`. Throws DictionaryError when reading fails.
    bool HasRow(std::int64_t position);
    // A row already found by HasRow, with its word. Throws DictionaryError when reading
    // fails.
    const WordRow& Row(std::int64_t position);
    // The row id at `position`, found by HasRow, without fetching its word.
    std::int64_t RowId(std::int64_t position) const {
        return rows[static_cast<std::size_t>(position)].rowid;
    }
    std::int64_t Count();
    // The position of the row `rowid`, reading on until it comes; none when the level
    // does not hold it.
    std::optional<std::int64_t> PositionOf(std::int64_t rowid);
    // The position of the row `rowid` when it was read already, without reading on.
    std::optional<std::int64_t> KnownPosition(std::int64_t rowid) const;
    // How many rows were put first (the words that followed the word before).
    std::int64_t FirstCount() const { return firstCount; }
    // Whether every row was read.
    bool IsComplete() const { return statement == nullptr; }
    void ReadAll();
    std::vector<WordRow> TakeRows();

  private:
    friend class Dictionary;

    // The rows `first` come before the statement's, which then skips them.
    LevelResult(Dictionary& owner, SqliteStatement& statement, std::vector<std::int64_t> first);
    // Puts the rows `first` before the statement's (before any row is read).
    void PutFirst(std::vector<std::int64_t> first);
    bool ReadRow();
    void Finish() noexcept;
    // The dictionary closed the result: no more rows come.
    void Detach() noexcept;

    Dictionary& owner;
    SqliteStatement* statement;
    // Every row walked; `filled` tells whose word and key were fetched.
    std::vector<WordRow> rows;
    std::vector<bool> filled;
    std::unordered_map<std::int64_t, std::int64_t> positions;
    std::int64_t firstCount = 0;
};

}  // namespace nq
