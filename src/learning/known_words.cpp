/*
 * Reads the dictionary once into sorted vectors of hashes, then answers each question by binary
 * search. Lookups hash the word as given, so the caller must lower-case it as the constructor
 * does. Nothing refreshes the vectors, so words added later stay unknown here.
 */
#include "learning/known_words.h"

#include <algorithm>
#include <functional>
#include <string>

#include "keys/ascii_case.h"

namespace nq {

namespace {

std::uint64_t Hash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

}  // namespace

KnownWords::KnownWords(Dictionary& dictionary, bool withKeys) {
    std::string lower;
    dictionary.ForEachKey([&](std::int64_t rowid, std::string_view key, std::string_view word) {
        LowerInto(word, lower);
        const std::uint64_t wordHash = Hash(lower);
        rows.emplace_back(wordHash, rowid);
        if (withKeys) {
            keys.emplace_back(Hash(key), wordHash);
        }
    });
    // Rows come in order, so a stable sort keeps a word's first row first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(keys.begin(), keys.end());
}

std::int64_t KnownWords::RowOf(std::string_view word) const {
    const std::uint64_t hash = Hash(word);
    const auto found =
        std::lower_bound(rows.begin(), rows.end(), hash,
                         [](const auto& entry, std::uint64_t h) { return entry.first < h; });
    // The search lands on the first of equal hashes, which the stable sort made the earliest row.
    return found != rows.end() && found->first == hash ? found->second : kUnknown;
}

bool KnownWords::SharesKey(std::string_view word) const {
    const std::uint64_t keyHash = Hash(Dictionary::wordKey(word));
    // Only key hashes are compared, so the 0 is mere filler.
    const auto [first, last] = std::equal_range(
        keys.begin(), keys.end(), std::pair<std::uint64_t, std::uint64_t>(keyHash, 0),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto words = last - first;
    // With a single entry, its own word gets false and a new word with that key gets true.
    return words > 1 || (words == 1 && first->second != Hash(word));
}

}  // namespace nq
