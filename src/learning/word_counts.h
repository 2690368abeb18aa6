#pragma once

#include <array>
#include <cstdint>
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
class WordCounts {
  public:
    // Bytes that end a token. Pasted text splits at spaces only; files also at their
    // line ends.
    explicit WordCounts(std::string_view separators = " ");

    void Add(std::string_view block);
    // Ends the text: a token still open counts now.
    void Finish();

    struct Entry {
        std::string word;
        std::int64_t count = 0;
    };
    // Distinct words in the order they first occurred.
    const std::vector<Entry>& Words() const { return words; }
    std::int64_t Tokens() const { return tokens; }

  private:
    // An open-addressing table from a word's hash to its entry: a learned text holds
    // millions of tokens and this lookup is the whole cost of counting them.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    void Count(std::string_view token);
    void Grow();

    std::array<bool, 256> separator{};
    std::string carry;
    std::string scratch;
    std::vector<Entry> words;
    std::vector<Slot> table = std::vector<Slot>(1024);
    std::int64_t tokens = 0;
};

}  // namespace nq
