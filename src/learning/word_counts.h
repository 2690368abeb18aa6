#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

// The word learned from a token: lower-cased, with punctuation marks taken off both
// ends; a token of punctuation alone gives empty text.
std::string cleanWord(std::string_view token);

// Counts the words of a text as the learning run reads it: tokens are the pieces
// between separators, each cleaned with cleanWord; empty words are not counted.
// Text may arrive in blocks of any size: a token cut at a block's end is carried over.
// It also counts word pairs, a word and the word after it, for the words that
// `pairsWanted` accepts as the second (asked once per distinct word). A sentence mark
// (. ! ?) at a token's end and a line end break the chain: the next word follows none.
class WordCounts {
  public:
    // Bytes that end a token. Pasted text splits at spaces only; files also at their
    // line ends. Without `pairsWanted`, no pairs are counted.
    explicit WordCounts(std::string_view separators = " ",
                        std::function<bool(const std::string&)> pairsWanted = {});

    void Add(std::string_view block);
    // Ends the text: a token still open counts now.
    void Finish();

    struct Entry {
        std::string word;
        std::int64_t count = 0;
    };
    // Distinct words in the order they first occurred.
    const std::vector<Entry>& Words() const { return words; }

    // A pair: the entries (indexes into Words) of a word and of the word after it.
    struct Pair {
        std::uint32_t previous = 0;
        std::uint32_t next = 0;
        std::int64_t count = 0;
    };
    // The distinct pairs, ordered by their entries; complete after Finish.
    const std::vector<Pair>& Pairs() const { return pairs; }
    std::int64_t Tokens() const { return tokens; }

  private:
    // An open-addressing table from a word's hash to its entry: a learned text holds
    // millions of tokens and this lookup is the whole cost of counting them.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    // Counts one token; `lineEnd` tells that a line break ended it.
    void Count(std::string_view token, bool lineEnd);
    void Grow();
    // Sorts the pairs met since the last time and merges them into `pairs`.
    void CountPairs();
    // How many pairs met are held before they are counted: a list written in order and
    // sorted now and then is far faster than a table looked up at random for each pair.
    static constexpr std::size_t kPairsHeld = std::size_t{1} << 20;

    std::array<bool, 256> separator{};
    std::string carry;
    std::string scratch;
    std::vector<Entry> words;
    std::vector<Slot> table = std::vector<Slot>(1024);
    std::int64_t tokens = 0;
    std::function<bool(const std::string&)> pairsWanted;
    // Per entry: whether it is counted as the second word of pairs.
    std::vector<bool> wantedAfter;
    std::uint32_t previous = kEmpty;
    // Pairs met and not counted yet, each as previous << 32 | next.
    std::vector<std::uint64_t> met;
    std::vector<std::uint64_t> sortScratch;
    std::vector<Pair> pairs;
    std::vector<Pair> mergeScratch;
};

}  // namespace nq
