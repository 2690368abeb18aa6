#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq {

// What a learning run needs to know of the words the dictionary holds when it begins:
// the row of each word, and which keys more than one word shares. Both are looked up
// once per distinct word of a text of millions, so they are kept as sorted hashes, not
// as strings. A hash stands for a word here only where a mistake could cost nothing:
// a row found is raised only if it still holds the word, and the shared keys only tell
// which word pairs are worth counting.
class KnownWords {
  public:
    // Reads every word of `dictionary`; the keys only when `withKeys`.
    KnownWords(Dictionary& dictionary, bool withKeys);

    static constexpr std::int64_t kUnknown = INT64_MAX;
    // The row of a lower-cased word (the first, if a damaged file holds it twice), or
    // kUnknown.
    std::int64_t RowOf(std::string_view word) const;
    // Whether another word has the key of this lower-cased word: only then can the word
    // before change which of them comes first. A word new to the dictionary shares the
    // key of the one that has it.
    bool SharesKey(std::string_view word) const;
    bool HasKeys() const { return !keys.empty(); }

  private:
    std::vector<std::pair<std::uint64_t, std::int64_t>> rows;   // word's hash, row
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keys;  // key's hash, word's hash
};

}  // namespace nq
