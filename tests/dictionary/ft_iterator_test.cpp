/*
 * Drives the iterator by hand over small dictionaries whose rows and priorities are known, and
 * checks which word it offers and where it then stands. Digits choose a level, whose rows come by
 * falling priority; Current offers a word and moves past it, MoveNext asks whether another is
 * left, and Last and MoveTo reposition. The tests watch two pieces of state those calls share:
 * currentIndex, the next row to look at, and lastMatchedWord, the words offered so far.
 */
#include "dictionary/ft_iterator.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary/dictionary_transaction.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;

// An iterator over a small dictionary, with the digits typed so far.
class Walk {
  public:
    explicit Walk(const TempDictionary::Words& words) : file(words) { file.OpenInto(dictionary); }
    // Adds to the digits already typed rather than starting over. The reference returned points
    // into this Walk, which must outlive it.
    FTiterator& Type(const std::string& digits) {
        for (char d : digits) {
            it.nextLevel(d - '0');
        }
        return it;
    }
    // The word must be in the dictionary, as the result is dereferenced unchecked.
    std::int64_t Priority(const std::string& word) { return dictionary.FindWord(word)->priority; }

    // The order of these members matters: the iterator is built from the dictionary, and
    // destruction runs backwards, so the iterator goes first, then the dictionary, then its file.
    TempDictionary file;
    Dictionary dictionary;
    FTiterator it{dictionary};
};

// help, he, if at level 2, in this order.
const TempDictionary::Words kHelpHeIf = {{"help", 30}, {"he", 20}, {"if", 10}};

// Rows are help 0, he 1, if 2. The exact size passes over help and offers he from row 1, which
// leaves the index at 2; MoveNext finds if without moving on, and after row 2 is offered the index
// is 3, the end.
TEST(FTiterator, ExactSizeOffersWordsAsLongAsTypedThenRestarts) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("49");
    EXPECT_EQ(it.Current(true), "he");
    EXPECT_EQ(it.currentIndex, 2);
    EXPECT_TRUE(it.MoveNext(true));
    EXPECT_EQ(it.Current(true), "if");
    EXPECT_FALSE(it.MoveNext(true));
    EXPECT_EQ(it.currentIndex, 3);
    it.StartOver();
    EXPECT_EQ(it.Current(true), "he");
}

// Unlike the exact size, this lets help come first, although it is longer than the two digits
// typed.
TEST(FTiterator, AnySizeOffersEveryWordInPriorityOrder) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("49");
    EXPECT_EQ(it.Current(false), "help");
    EXPECT_EQ(it.Current(false), "he");
    EXPECT_EQ(it.Current(false), "if");
    EXPECT_FALSE(it.MoveNext(false));
    EXPECT_EQ(it.Current(false), "");
}

TEST(FTiterator, MoveNextJudgesLongerWordsByTheirTypedLetters) {
    Walk w({{"he", 20}, {"help", 10}});
    FTiterator& it = w.Type("49");
    EXPECT_EQ(it.Current(false), "he");
    const std::int64_t at = it.currentIndex;
    EXPECT_FALSE(it.MoveNext(false));  // "he" of help was offered
    // A MoveNext that finds nothing leaves the index at the end of the level, so it must be put
    // back before Current can reach help. Current compares whole words, and help itself was not
    // offered yet.
    it.currentIndex = at;
    EXPECT_EQ(it.Current(false), "help");
}

TEST(FTiterator, LastStepsBackToThePreviousCandidate) {
    // Rows 0, 3 and 5 are as long as typed.
    Walk w({{"he", 60}, {"help", 55}, {"held", 50}, {"if", 45}, {"hell", 40}, {"id", 35}});
    FTiterator& it = w.Type("49");
    EXPECT_FALSE(it.MoveBack());
    EXPECT_EQ(it.Current(true), "he");
    EXPECT_EQ(it.Current(true), "if");
    EXPECT_EQ(it.Current(true), "id");
    // Last takes id off the record and returns to if at row 3, so the index becomes 4 and id can
    // be offered a second time.
    EXPECT_TRUE(it.MoveBack());
    EXPECT_EQ(it.Last(), "if");
    EXPECT_EQ(it.currentIndex, 4);
    EXPECT_EQ(it.Current(true), "id");
}

// The word moved to counts as offered: helper is row 7, so the index is 8 and helpers comes next.
// Last can then return to helper, again with index 8.
TEST(FTiterator, MoveToStandsOnAWordSoThatTheWalkContinuesAfterIt) {
    Walk w({{"help", 100},
            {"held", 99},
            {"hell", 98},
            {"helm", 97},
            {"hello", 96},
            {"helps", 95},
            {"helped", 94},
            {"helper", 93},
            {"helpers", 92},
            {"helix", 91}});
    FTiterator& it = w.Type("495");
    it.MoveTo("helper");
    EXPECT_EQ(it.currentIndex, 8);
    EXPECT_EQ(it.Current(false), "helpers");
    EXPECT_EQ(it.Last(), "helper");
    EXPECT_EQ(it.currentIndex, 8);
}

TEST(FTiterator, MoveToIgnoresSpacesAroundButNotLetterCase) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("49");
    it.MoveTo(" he ");
    EXPECT_EQ(it.currentIndex, 2);
    ASSERT_EQ(it.lastMatchedWord.Count(), 1u);
    EXPECT_EQ(it.lastMatchedWord.Entries().front().first, "he");
    // A word that isn't found empties the record and leaves the index at the end, here 3, instead
    // of keeping the earlier place.
    it.MoveTo("He");
    EXPECT_EQ(it.currentIndex, 3);
    EXPECT_TRUE(it.lastMatchedWord.Empty());
}

TEST(FTiterator, AddPriorityRaisesOnlyTheWordLastOffered) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("49");
    EXPECT_EQ(it.Current(true), "he");
    it.addPriority("if");
    it.addPriority("He");
    EXPECT_EQ(w.Priority("he"), 20);
    it.addPriority("he");
    EXPECT_EQ(w.Priority("he"), 21);

    // Starting over forgets what was offered, and newword below does the same, so in both cases
    // the priority stays at 21.
    it.StartOver();
    it.addPriority("he");
    EXPECT_EQ(w.Priority("he"), 21);
    it.Current(true);
    it.newword();
    it.addPriority("he");
    EXPECT_EQ(w.Priority("he"), 21);
}

TEST(FTiterator, AddPriorityFindsItsRowAfterAWordWasAddedToTheLevel) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("49");
    EXPECT_EQ(it.Current(true), "he");
    // With 25, id would take the second place, which he held when it was offered. Going by place
    // in a level read afresh would raise id instead of he.
    w.dictionary.InsertWord("id", "49", 25, 0);  // would come before "he" if read again
    it.addPriority("he");
    EXPECT_EQ(w.Priority("he"), 21);
    EXPECT_EQ(w.Priority("id"), 25);
}

// One digit allows keys of up to 3 digits and two allow up to 4; from three on there is no bound.
// With he 49, help 4951, helps 49511 and hello 49556, that gives 1, then 2, then 3 rows, he
// dropping out at 495 because its key is too short.
TEST(FTiterator, LevelsBoundTheKeyLengthOnlyForTheFirstTwoDigits) {
    Walk w({{"he", 9}, {"help", 8}, {"helps", 7}, {"hello", 6}});
    FTiterator& it = w.Type("4");
    EXPECT_EQ(it.LevelCount(), 1);  // he: keys of at most 3 digits
    it.nextLevel(9);
    EXPECT_EQ(it.LevelCount(), 2);  // he, help
    it.nextLevel(5);
    EXPECT_EQ(it.LevelCount(), 3);  // help, helps, hello
    it.prevLevel();
    EXPECT_EQ(it.levelString, "49");
    EXPECT_EQ(it.LevelCount(), 2);
}

// Pad 7 holds the marks, so 77 is a run of marks two deep, and the 4 replaces it instead of making
// 774.
TEST(FTiterator, ADigitAfterPunctuationBeginsANewWord) {
    Walk w({{".", 42}, {"g", 1}});
    FTiterator& it = w.Type("77");
    EXPECT_EQ(it.deepnessLevel, 2);
    it.nextLevel(4);
    EXPECT_EQ(it.levelString, "4");
    EXPECT_EQ(it.deepnessLevel, 1);
}

TEST(FTiterator, PrevLevelAtTheFirstDigitKeepsTheOldLevelUntilTheNextDigit) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("4");
    it.prevLevel();
    EXPECT_EQ(it.deepnessLevel, 0);
    EXPECT_EQ(it.levelString, "");
    // An empty levelString therefore doesn't mean that no level is held; newword is what lets it
    // go.
    EXPECT_TRUE(it.HasLevel());
    it.newword();
    EXPECT_FALSE(it.HasLevel());
}

TEST(FTiterator, ADigitWithoutWordsOffersNothing) {
    Walk w(kHelpHeIf);
    FTiterator& it = w.Type("2");
    EXPECT_FALSE(it.MoveNext(false));
    EXPECT_EQ(it.Current(false), "");
    // The exact size falls back to longer words when none fits, and here that second search is
    // empty too.
    EXPECT_EQ(it.Current(true), "");
}

// The row count lies above the largest signed 16-bit number, so indexes must be wider than that.
TEST(FTiterator, WalksALevelOfMoreThan32767Rows) {
    constexpr int kRows = 40000;
    TempDictionary file{{}};
    Dictionary dictionary;
    file.OpenInto(dictionary);
    // Writes i in base 26 with the lowest digit first: 0 gives tuvaaaa and 27 gives tuvbbaa. Four
    // letters allow 456,976 values, so 40,000 words stay distinct, and t, u and v all lie on pad
    // 2.
    auto word = [](int i) {
        std::string w = "tuv";
        for (int d = 0; d < 4; ++d, i /= 26) {
            w += static_cast<char>('a' + i % 26);
        }
        return w;
    };
    {
        DictionaryTransaction transaction(dictionary);
        for (int i = 0; i < kRows; ++i) {
            // Priorities fall from 40,000 to 1, so word(i) stands at row i.
            dictionary.InsertWord(word(i), Dictionary::wordKey(word(i)), kRows - i, 0);
        }
        transaction.Commit();
    }
    FTiterator it(dictionary);
    it.nextLevel(2);
    it.nextLevel(2);
    it.nextLevel(2);
    ASSERT_EQ(it.LevelCount(), kRows);

    it.MoveTo(word(35000));
    EXPECT_EQ(it.currentIndex, 35001);
    EXPECT_TRUE(it.MoveNext(false));
    EXPECT_EQ(it.currentIndex, 35001);
    EXPECT_EQ(it.Current(false), word(35001));
    EXPECT_EQ(it.Current(false), word(35002));
    EXPECT_EQ(it.Last(), word(35001));
    EXPECT_EQ(it.currentIndex, 35002);
    it.addPriority(word(35001));
    // Last made word(35001) the latest offered again, so it is the one raised, from 4,999 to
    // 5,000.
    EXPECT_EQ(dictionary.FindWord(word(35001))->priority, kRows - 35001 + 1);

    it.MoveTo(word(kRows - 1));
    EXPECT_EQ(it.currentIndex, kRows);
    EXPECT_FALSE(it.MoveNext(false));
    it.StartOver();
    EXPECT_TRUE(it.MoveNext(false));
    EXPECT_EQ(it.Current(true), word(0));  // no word is as long as typed: the best longer one
}

}  // namespace
}  // namespace nq
