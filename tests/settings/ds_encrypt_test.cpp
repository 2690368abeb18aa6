#include "settings/ds_encrypt.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace nq {
namespace {

std::string Scramble(std::string_view key, std::string_view text) {
    dsEncrypt scrambler;
    scrambler.KeyString(key);
    std::optional<std::string> result = scrambler.Encrypt(text);
    EXPECT_TRUE(result.has_value()) << text;
    return result.value_or("");
}

TEST(DsEncrypt, ScramblingTwiceGivesTheTextBack) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, dsEncrypt::kAlphabetSize - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (std::string_view key :
         {kScramblerKey, std::string_view("Q"), std::string_view("LONGERKEY"),
          std::string_view("mixed Case~\"\r\n")}) {
        for (int round = 0; round < 500; ++round) {
            std::string text;
            for (int n = length(random); n > 0; --n) {
                text += dsEncrypt::alphabet[position(random)];
            }
            const std::string once = Scramble(key, text);
            ASSERT_EQ(once.size(), text.size()) << key;
            ASSERT_EQ(Scramble(key, once), text) << key;
        }
    }
    EXPECT_EQ(Scramble(kScramblerKey, ""), "");
}

TEST(DsEncrypt, EveryCharacterPairRoundTrips) {
    for (char a : dsEncrypt::alphabet) {
        for (char b : dsEncrypt::alphabet) {
            const std::string text{a, b};
            ASSERT_EQ(Scramble(kScramblerKey, Scramble(kScramblerKey, text)), text);
        }
    }
}

// The settings file is read line by line while CR and LF are in the alphabet: no digit may
// scramble to either under any letter of the key. Nor does one scramble to a digit, a blank,
// a backslash or a quotation mark, so a line never reads as the number it hides.
TEST(DsEncrypt, NoDigitScramblesToALineBreak) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (char letter : kScramblerKey) {
            const std::string out = Scramble(std::string(1, letter), std::string(1, digit));
            ASSERT_EQ(out.size(), 1u);
            EXPECT_NE(out[0], '\r') << digit << " with " << letter;
            EXPECT_NE(out[0], '\n') << digit << " with " << letter;
            EXPECT_EQ(std::string(" \\\"0123456789").find(out[0]), std::string::npos)
                << digit << " with " << letter << " gives " << out;
        }
    }
}

TEST(DsEncrypt, TheKeyRestartsOnEveryCall) {
    dsEncrypt scrambler;
    scrambler.KeyString(kScramblerKey);
    const std::string first = *scrambler.Encrypt("1");
    scrambler.Encrypt("123456789");
    EXPECT_EQ(*scrambler.Encrypt("1"), first);
}

TEST(DsEncrypt, CharactersOutsideTheAlphabetAreRefused) {
    dsEncrypt scrambler;
    scrambler.KeyString(kScramblerKey);
    for (std::string_view text : {std::string_view("12\t", 3), std::string_view("1\0", 2),
                                  std::string_view("\xc3\xa9"), std::string_view("\xff")}) {
        EXPECT_FALSE(scrambler.Encrypt(text).has_value());
    }
}

TEST(DsEncrypt, KeyCharactersOutsideTheAlphabetGiveNoOutput) {
    EXPECT_EQ(Scramble("", "225"), "");
    // The tab gives nothing at the second position; the key goes on with its third letter.
    const std::string out = Scramble("A\tB", "1234");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], Scramble("A", "1")[0]);
    EXPECT_EQ(out[1], Scramble("B", "3")[0]);
    EXPECT_EQ(out[2], Scramble("A", "4")[0]);
}

}  // namespace
}  // namespace nq
