/*
 * Keeps words in a vector in the order added, with a hash index from each word to its place there,
 * so lookups need no scan.
 */
#include "dictionary/ordered_word_map.h"

namespace nq {

bool OrderedWordMap::Add(const std::string& word, std::int64_t position) {
    if (!index.emplace(word, entries.size()).second) {
        return false;
    }
    entries.emplace_back(word, position);
    return true;
}

void OrderedWordMap::Remove(const std::string& word) {
    const auto found = index.find(word);
    if (found == index.end()) {
        return;
    }
    const std::size_t at = found->second;
    index.erase(found);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap moved down one place; their index values must follow.
    for (std::size_t i = at; i < entries.size(); ++i) {
        index[entries[i].first] = i;
    }
}

void OrderedWordMap::Clear() {
    entries.clear();
    index.clear();
}

}  // namespace nq
