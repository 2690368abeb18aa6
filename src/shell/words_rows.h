#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq {

// The rows of the Words window over the dictionary: a search keeps only the row ids that
// match, and a row's word, keys and priorities are read when the window draws it (a small
// cache holds the rows on screen), so a dictionary of any size costs a few hundred
// kilobytes, never a control a word.
class WordsRows {
  public:
    explicit WordsRows(Dictionary& dictionary) : dictionary(dictionary) {}

    // A new search; throws DictionaryError when it cannot run, and the rows stay as they were.
    void Search(const std::string& text, WordFilter filter);
    // The same search again, after the dictionary changed.
    void Refresh() { Search(searchText, searchFilter); }
    // No rows (a search that could not run shows none).
    void Clear();

    int Count() const { return static_cast<int>(rowids.size()); }
    // The row's entry; nothing for a row out of range or one that cannot be read (drawn
    // empty: the next action says what failed).
    std::optional<FoundWord> EntryAt(int row) const;
    // The row showing `rowid`, or -1.
    int RowOf(std::int64_t rowid) const;

  private:
    static constexpr std::size_t kCacheRows = 512;

    Dictionary& dictionary;
    std::string searchText;
    WordFilter searchFilter = WordFilter::kAll;
    std::vector<std::int64_t> rowids;
    mutable std::unordered_map<std::int64_t, FoundWord> cache;
};

}  // namespace nq
