/*
 * Keeps the row ids a search found and reads entries one at a time when asked, through a bounded
 * cache. Search replaces the ids and empties the cache together, so that Refresh shows changed
 * words with their new values.
 */
#include "shell/words_rows.h"

#include <algorithm>
#include <exception>

namespace nq {

void WordsRows::Search(const std::string& text, WordFilter filter) {
    // Runs before a member is touched: if it throws, the rows, the cache and the remembered search
    // still belong together.
    std::vector<std::int64_t> found = dictionary.SearchWords(text, filter);
    searchText = text;
    searchFilter = filter;
    rowids = std::move(found);
    cache.clear();
}

void WordsRows::Clear() {
    rowids.clear();
    cache.clear();
}

std::optional<FoundWord> WordsRows::EntryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rowids.size()) {
        return std::nullopt;
    }
    const std::int64_t rowid = rowids[static_cast<std::size_t>(row)];
    if (const auto cached = cache.find(rowid); cached != cache.end()) {
        return cached->second;
    }
    std::optional<FoundWord> entry;
    try {
        entry = dictionary.ReadEntry(rowid);
    } catch (const std::exception&) {
        // A failed read is not cached, so the next call for the row tries again.
        return std::nullopt;
    }
    if (entry) {
        // At 512 entries the whole cache is emptied and the new entry starts it afresh; there is
        // no order of use to keep.
        if (cache.size() >= kCacheRows) {
            cache.clear();
        }
        cache.emplace(rowid, *entry);
    }
    return entry;
}

int WordsRows::RowOf(std::int64_t rowid) const {
    const auto at = std::find(rowids.begin(), rowids.end(), rowid);
    return at == rowids.end() ? -1 : static_cast<int>(at - rowids.begin());
}

}  // namespace nq
