/*
 * Checks how a word becomes the pad digits it is typed with. Letters and marks each give one
 * digit, capitals and digits give none, and a character outside the printable range empties the
 * key of the whole word.
 */
#include <gtest/gtest.h>

#include <string>

#include "dictionary/dictionary.h"

namespace nq {
namespace {

TEST(WordKey, KeysWordsByTheirPadDigits) {
    const struct {
        std::string word;
        std::string key;
    } cases[] = {
        {"the", "249"}, {"zoo", "366"},      {"go!", "467"},     {"?!", "77"},
        {"mp3", "61"},  {"Hi", "4"},         {"don't", "96672"}, {"paris", "18141"},
        {"", ""},       {"caf\xc3\xa9", ""}, {"a b", ""},        {"tab\there", ""},
        {"cat", "882"}, {"hello", "49556"},
    };
    // For example, mp3 gives 6 and 1 and nothing for its digit, while "a b" gives no key at all
    // because of the space.
    for (const auto& c : cases) {
        EXPECT_EQ(Dictionary::wordKey(c.word), c.key) << c.word;
    }
}

TEST(WordKey, LetterKeyCoversLettersAndEveryPunctuationMark) {
    EXPECT_EQ(Dictionary::letterKey('h'), "4");
    EXPECT_EQ(Dictionary::letterKey('s'), "1");
    EXPECT_EQ(Dictionary::letterKey('z'), "3");
    for (char mark : std::string(".,?;:!@#$%^&*()-+~'`/\\|<>{}[]_=\"")) {
        EXPECT_EQ(Dictionary::letterKey(mark), "7") << mark;
    }
    // The length 7 is given because the text ends in a NUL character, which would otherwise be cut
    // off.
    for (char other : std::string("AZ09 \t\0", 7)) {
        EXPECT_EQ(Dictionary::letterKey(other), "") << int(other);
    }
}

TEST(WordKey, PrintableMeansCodes33To126Only) {
    EXPECT_TRUE(Dictionary::IsPrintableWord(""));
    EXPECT_TRUE(Dictionary::IsPrintableWord("!~hel?"));
    EXPECT_FALSE(Dictionary::IsPrintableWord("a b"));
    // 0x7f is 127, one past the upper limit.
    EXPECT_FALSE(Dictionary::IsPrintableWord("a\x7f"));
    EXPECT_FALSE(Dictionary::IsPrintableWord("\xc3\xa9"));
}

}  // namespace
}  // namespace nq
