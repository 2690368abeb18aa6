#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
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
    // Pairs may be counting on another thread, which holds on to this object.
    WordCounts(const WordCounts&) = delete;
    WordCounts& operator=(const WordCounts&) = delete;

    void Add(std::string_view block);
    // Ends the text: a token still open counts now.
    void Finish();

    struct Entry {
        std::string word;
        std::int64_t count = 0;
    };
    // Distinct words in the order they first occurred; counted after Finish.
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
    // An open-addressing table from a word to its count: a learned text holds millions of
    // tokens and this lookup is the whole cost of counting them. A slot holds the hash,
    // the count and, for a short word, the word itself, so that a lookup reads one cache
    // line; longer words are compared with their entry.
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::size_t kInline = 11;
    static constexpr std::uint8_t kLong = UINT8_MAX;
    struct Slot {
        std::uint64_t hash = 0;
        std::int64_t count = 0;
        std::uint32_t entry = kEmpty;
        std::uint8_t size = 0;    // the word's length when it is held in `text`, else kLong
        char text[kInline] = {};  // the word, zero-padded
    };
    static_assert(sizeof(Slot) == 32);

    // Takes one token into the batch; `lineEnd` tells that a line break ended it. The
    // bytes up to `readableEnd` (at least the token's) may be read.
    void Count(std::string_view token, bool lineEnd, const char* readableEnd);
    // Counts the tokens of the batch. Tokens are counted in batches so that the table's
    // slots of a batch's words are fetched from memory together, not one by one.
    void CountBatch();
    // Finds or adds the word `lower` (lower-cased, zero-padded to a multiple of 8, with
    // its hash) and counts it; its entry.
    std::uint32_t Find(const char* lower, std::size_t size, std::uint64_t hash);
    void Grow();
    // Hands the pairs met so far to a second thread that counts them while the text is
    // read on: sorting them costs about as much as reading the text.
    void HandOverPairs();
    void WaitForPairs();
    // Sorts `list` (pairs as previous << 32 | next, whose entries need `used` bits) and
    // merges it into `pairs`; empties `list`.
    void CountPairs(std::vector<std::uint64_t>& list, unsigned used);
    // How many pairs met are held before they are counted: a list written in order and
    // sorted now and then is far faster than a table looked up at random for each pair.
    static constexpr std::size_t kPairsHeld = std::size_t{1} << 20;

    // The first separator at or after `from`, or `size` when there is none.
    std::size_t NextSeparator(const char* data, std::size_t from, std::size_t size) const;

    std::array<bool, 256> separator{};
    // Up to three separators are looked for eight bytes at a time: each byte repeated
    // across a word (the last one again where there are fewer).
    std::array<std::uint64_t, 3> separatorPatterns{};
    bool wideScan = false;
    std::string carry;
    // A token taken and not counted yet: its word lower-cased (in `text` when short, else
    // in longWords at the token's place).
    static constexpr std::size_t kShortWord = 24;
    struct Token {
        std::array<char, kShortWord + 8> text{};
        std::uint64_t hash = 0;
        std::size_t size = 0;
        bool sentenceEnd = false;
        bool lineEnd = false;
    };
    std::array<Token, 16> batch;
    std::array<std::string, 16> longWords;
    std::size_t batched = 0;
    std::vector<Entry> words;
    std::vector<Slot> table = std::vector<Slot>(1024);
    std::int64_t tokens = 0;
    std::function<bool(const std::string&)> pairsWanted;
    // Per entry: whether it is counted as the second word of pairs.
    std::vector<bool> wantedAfter;
    std::uint32_t previous = kEmpty;
    // Pairs met and not counted yet, each as previous << 32 | next.
    std::vector<std::uint64_t> met;
    // While a round of counting runs, it alone uses the members from here on. Buffers
    // stay allocated from one round to the next: fresh memory costs a page fault per
    // page, more than the sorting.
    std::vector<std::uint64_t> counting;
    std::vector<std::uint64_t> sortScratch;
    std::vector<Pair> pairs;
    // The round under way; destroyed first, so it ends before the buffers go.
    std::future<void> round;
};

}  // namespace nq
