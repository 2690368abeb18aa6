/*
 * Copies a dictionary's words into one vector sorted by key, then answers a digit prefix with two
 * binary searches and a sort of the rows between them. The rows point into that vector, so they
 * must not outlive the index.
 */
#include "memory_index.h"

#include <algorithm>

namespace nq::bench {

MemoryIndex::MemoryIndex(Dictionary& dictionary) {
    // Every key begins with one of the digits 1-9.
    for (char first = '1'; first <= '9'; ++first) {
        for (auto& row : dictionary.SelectLevel(std::string(1, first), 0)) {
            const auto found = dictionary.FindWord(row.word);
            entries.push_back(Entry{row.key, found ? found->priority : 0, row.rowid, row.word});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

std::vector<const MemoryIndex::Entry*> MemoryIndex::Lookup(std::string_view digits,
                                                           int maxKeyLength) const {
    std::string upper(digits);
    // The range ends before the prefix with its last digit raised by one: "23" takes keys from
    // "23" up to, but not including, "24". A last '9' becomes ':', the next character, which still
    // works. The prefix must not be empty, because back() needs a character.
    upper.back() = static_cast<char>(upper.back() + 1);
    const auto first = std::lower_bound(
        entries.begin(), entries.end(), digits,
        [](const Entry& e, std::string_view d) { return std::string_view(e.key) < d; });
    const auto last =
        std::lower_bound(first, entries.end(), upper,
                         [](const Entry& e, const std::string& u) { return e.key < u; });
    std::vector<const Entry*> rows;
    for (auto it = first; it != last; ++it) {
        if (maxKeyLength <= 0 || it->key.size() <= static_cast<std::size_t>(maxKeyLength)) {
            rows.push_back(&*it);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Entry* a, const Entry* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->rowid < b->rowid;
    });
    return rows;
}

}  // namespace nq::bench
