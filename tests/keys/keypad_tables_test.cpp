/*
 * Checks the keypad's letter and code tables and the fixed character sets. Build has to fill a
 * KeypadTables before its members are read; LetterDigit and the character sets work without one.
 */
#include "keys/keypad_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace nq {
namespace {

// Follows nextLetter the given number of times. The table is indexed from 'a', so c must begin
// with a lower-case letter.
std::string Cycle(KeypadTables& t, std::string c, int times) {
    for (int i = 0; i < times; ++i) {
        c = t.nextLetter[static_cast<std::size_t>(c[0] - 'a')];
    }
    return c;
}

TEST(KeypadTables, LettersCycleOnTheirKey) {
    KeypadTables t;
    t.Build();
    EXPECT_EQ(Cycle(t, "a", 3), "a");
    EXPECT_EQ(Cycle(t, "p", 4), "p");
    EXPECT_EQ(Cycle(t, "w", 4), "w");
    EXPECT_EQ(Cycle(t, "c", 1), "a");
    EXPECT_EQ(Cycle(t, "s", 1), "p");
    EXPECT_EQ(Cycle(t, "z", 1), "w");
    // Every letter's successor sits on the same key.
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(LetterDigit(Cycle(t, std::string(1, c), 1)[0]), LetterDigit(c)) << c;
    }
}

TEST(KeypadTables, FirstCharactersAndDigits) {
    KeypadTables t;
    t.Build();
    // keyFirstChar begins at pad 1, so pad 7 is at index 6; padCodes below begins at pad 0 and has
    // pad 7 at index 7.
    EXPECT_EQ(t.keyFirstChar[6], ".");  // pad 7
    EXPECT_EQ(t.keyFirstChar[0], "p");  // pad 1
    EXPECT_EQ(t.keyFirstChar[7], "a");  // pad 8
    EXPECT_EQ(LetterDigit('s'), 1);
    EXPECT_EQ(LetterDigit('z'), 3);
    // A capital gives 0, which is no letter key, so the case has to be lowered before the lookup.
    EXPECT_EQ(LetterDigit('A'), 0);
    EXPECT_EQ(t.padCodes[0], kCodeSpace);
    EXPECT_EQ(t.padCodes[10], kCodeNext);
    for (int d = 1; d <= 9; ++d) {
        EXPECT_EQ(CodeDigit(t.padCodes[static_cast<std::size_t>(d)]), d) << d;
    }
}

TEST(KeypadTables, CharacterSets) {
    EXPECT_EQ(punctuationCycle.size(), 32u);
    // A set drops duplicates, so 32 here too means that no character comes twice in the cycle.
    EXPECT_EQ(std::set<char>(punctuationCycle.begin(), punctuationCycle.end()).size(), 32u);
    EXPECT_EQ(shiftedSymbols.size(), 22u);
    EXPECT_EQ(unshiftedChars.size(), 47u);
    for (const auto& [shifted, plain] : shiftPairs) {
        EXPECT_NE(shiftedSymbols.find(shifted), std::string_view::npos) << shifted;
        EXPECT_NE(unshiftedChars.find(plain), std::string_view::npos) << plain;
    }
}

}  // namespace
}  // namespace nq
