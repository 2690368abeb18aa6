/*
 * Tests the Dictionary class on small temporary files: reading levels of words by key prefix,
 * looking up and raising words, inserting, resetting priorities and rolling back. Most tests share
 * a fixture that opens a fresh ten-word file, so the expected orders and counts follow from the
 * priorities listed there. The last two cover a dictionary that was never opened and one opened
 * read-only, where failures must surface as DictionaryError.
 */
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_transaction.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;

// Keeps the order of the rows, which is what most comparisons here are about.
std::vector<std::string> Words(const std::vector<WordRow>& rows) {
    std::vector<std::string> words;
    for (const auto& row : rows) {
        words.push_back(row.word);
    }
    return words;
}

class DictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override { file.OpenInto(dictionary); }

    // Equal priorities (if, he, id) come back in the order they were added.
    TempDictionary file{{{"if", 10},
                         {"he", 10},
                         {"id", 10},
                         {"help", 30},
                         {"hello", 20},
                         {"helps", 5},
                         {"zoo", 7},
                         {"won", 9},
                         {".", 42},
                         {",", 41}}};
    // Declared after the file, so it is destroyed, and its connection closed, before the file
    // object goes.
    Dictionary dictionary;
};

TEST_F(DictionaryTest, LevelsComeByPriorityThenRowOrderWithinTheLengthBound) {
    // help, hello and helps also begin with 4 and have or could have higher priorities, but the
    // bound of 3 letters keeps them out.
    EXPECT_EQ(Words(dictionary.SelectLevel("4", 3)), (std::vector<std::string>{"if", "he", "id"}));
    // A bound of 4 lets in help, whose 30 puts it before the three words with 10; hello, with five
    // letters, stays out.
    EXPECT_EQ(Words(dictionary.SelectLevel("49", 4)),
              (std::vector<std::string>{"help", "if", "he", "id"}));
    // A bound of 0 means no limit on the length.
    EXPECT_EQ(Words(dictionary.SelectLevel("495", 0)),
              (std::vector<std::string>{"help", "hello", "helps"}));
    // Longer bounds than the short-key index holds take the general statement.
    EXPECT_EQ(Words(dictionary.SelectLevel("495", 5)),
              (std::vector<std::string>{"help", "hello", "helps"}));
    EXPECT_EQ(Words(dictionary.SelectLevel("366", 0)), (std::vector<std::string>{"won", "zoo"}));
    EXPECT_EQ(Words(dictionary.SelectLevel("7", 3)), (std::vector<std::string>{".", ","}));
    EXPECT_TRUE(dictionary.SelectLevel("2", 3).empty());

    // The same statement on unchanged data: the same rows in the same order.
    const auto first = dictionary.SelectLevel("4", 0);
    const auto again = dictionary.SelectLevel("4", 0);
    // Stops the test if the sizes differ, since the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].rowid, again[i].rowid);
    }
}

TEST_F(DictionaryTest, ANinePrefixReachesKeysEndingTheRange) {
    // 9 is the highest digit, so the end of the range for "39" cannot be found by putting a higher
    // digit in its place. The key 393 must still fall inside it, while the shorter key 3 must not.
    TempDictionary nines{{{"we", 3}, {"wex", 2}, {"x", 1}}};  // 39, 393, 3
    Dictionary d;
    nines.OpenInto(d);
    EXPECT_EQ(Words(d.SelectLevel("39", 0)), (std::vector<std::string>{"we", "wex"}));
    EXPECT_EQ(Words(d.SelectLevel("3", 0)), (std::vector<std::string>{"we", "wex", "x"}));
}

TEST_F(DictionaryTest, RaisePriorityActsOnlyOnTheRowStillHoldingTheWord) {
    const auto rows = dictionary.SelectLevel("49", 4);
    ASSERT_EQ(rows[1].word, "if");
    // The row holds "if", so both another word and another letter case are refused, although
    // FindWord ignores case. Only the exact word raises the priority, from 10 to 11.
    EXPECT_FALSE(dictionary.RaisePriority(rows[1].rowid, "he"));
    EXPECT_FALSE(dictionary.RaisePriority(rows[1].rowid, "If"));
    EXPECT_TRUE(dictionary.RaisePriority(rows[1].rowid, "if"));
    EXPECT_EQ(dictionary.FindWord("if")->priority, 11);
    EXPECT_EQ(Words(dictionary.SelectLevel("49", 4)),
              (std::vector<std::string>{"help", "if", "he", "id"}));
}

TEST_F(DictionaryTest, AWriteWhileALevelIsOpenIsCommittedAtOnce) {
    auto level = dictionary.OpenLevel("49", 4);
    ASSERT_TRUE(level->HasRow(0));
    EXPECT_EQ(level->Row(0).word, "help");
    // Written while the level above is still being read. With priority 50 the word would sort
    // before help with its 30, the only row read so far.
    dictionary.InsertWord("ie", "49", 50, 0);

    Dictionary other;  // another connection sees only what was committed
    other.openDictionary(file.File(), Dictionary::Access::kReadOnly);
    EXPECT_TRUE(other.FindWord("ie"));
    // A row added before the rows read so far does not show in the level.
    EXPECT_EQ(level->Count(), 4);
    // Row and PositionOf must agree: the row identifier at position 3 leads back to 3.
    EXPECT_EQ(level->PositionOf(level->Row(3).rowid), 3);
}

TEST_F(DictionaryTest, WordLookupsIgnoreLetterCase) {
    const auto found = dictionary.FindWord("HeLLo");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->word, "hello");
    EXPECT_EQ(found->key, "49556");
    EXPECT_EQ(found->priority, 20);
    // The start of a stored word is not a match, even though hello and help both begin with it.
    EXPECT_FALSE(dictionary.FindWord("hell"));

    // The second argument is the amount added, so 7 becomes 10. An unknown word is reported with
    // false, not with an exception.
    EXPECT_TRUE(dictionary.RaiseWordPriority("ZOO", 3));
    EXPECT_EQ(dictionary.FindWord("zoo")->priority, 10);
    EXPECT_FALSE(dictionary.RaiseWordPriority("zoos"));
}

TEST_F(DictionaryTest, InsertedRowsJoinTheirLevelAndAWordIsNeverStoredTwice) {
    // The last two arguments are the priority and the default priority. The capital letter is
    // stored as given, yet "PARIS" below counts as the same word and is refused.
    dictionary.InsertWord("Paris", "18141", 1, 0);
    const auto paris = dictionary.FindWord("paris");
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->word, "Paris");
    EXPECT_EQ(paris->defaultPri, 0);
    EXPECT_EQ(Words(dictionary.SelectLevel("181", 0)), (std::vector<std::string>{"Paris"}));
    EXPECT_THROW(dictionary.InsertWord("PARIS", "18141", 1, 0), DictionaryError);
}

TEST_F(DictionaryTest, SqlTextInAWordIsStoredAsText) {
    const std::string evil = "x'); DROP TABLE words;--";
    const std::string pattern = "4%";
    EXPECT_FALSE(dictionary.FindWord(evil));
    dictionary.InsertWord(evil, "7", 1, 0);
    dictionary.InsertWord(pattern, "47", 1, 0);
    ASSERT_TRUE(dictionary.FindWord(evil));
    EXPECT_EQ(dictionary.FindWord(evil)->word, evil);
    // Under pattern matching "_" would stand for any one character and "4_" would find the stored
    // "4%".
    EXPECT_FALSE(dictionary.FindWord("4_"));  // no pattern matching in lookups
    // The ten words of the fixture and the two added here, so the table is intact.
    EXPECT_EQ(dictionary.WordCount(), 12);
    // A prefix is a range of keys, not a pattern: "%" finds nothing.
    EXPECT_TRUE(dictionary.SelectLevel("%", 0).empty());
}

TEST_F(DictionaryTest, ClearingAndRestoringPrioritiesGivesTheFactoryValuesBack) {
    // zoo goes from 7 to 12, then to 0 when cleared, and comes back as 7: restoring uses the
    // default priority and forgets what was raised. gnu was inserted with 4 but a default of 0, so
    // it ends at 0.
    dictionary.RaiseWordPriority("zoo", 5);
    dictionary.InsertWord("gnu", "462", 4, 0);
    dictionary.ClearPriorities();
    EXPECT_EQ(dictionary.FindWord("help")->priority, 0);
    dictionary.RestoreDefaultPriorities();
    EXPECT_EQ(dictionary.FindWord("help")->priority, 30);
    EXPECT_EQ(dictionary.FindWord("zoo")->priority, 7);
    EXPECT_EQ(dictionary.FindWord("gnu")->priority, 0);
}

TEST_F(DictionaryTest, ATransactionLeftUncommittedChangesNothing) {
    {
        // The inner block matters: leaving it destroys the transaction without a commit, which
        // undoes both the insert and the raise before the lookups below.
        DictionaryTransaction transaction(dictionary);
        dictionary.InsertWord("gnu", "462", 1, 0);
        dictionary.RaiseWordPriority("zoo");
    }
    EXPECT_FALSE(dictionary.FindWord("gnu"));
    EXPECT_EQ(dictionary.FindWord("zoo")->priority, 7);
}

TEST(DictionaryClosed, EveryStatementFailsAndTheKeyingStillWorks) {
    Dictionary dictionary;
    EXPECT_THROW(dictionary.SelectLevel("4", 3), DictionaryError);
    EXPECT_THROW(dictionary.FindWord("he"), DictionaryError);
    EXPECT_THROW(dictionary.InsertWord("he", "49", 1, 0), DictionaryError);
    // Both calls must be harmless when nothing was ever opened; an exception here would fail the
    // test.
    dictionary.CloseResults();
    dictionary.closeDictionary();
    // wordKey is static and needs no open file: h lies on 4 and e on 9.
    EXPECT_EQ(Dictionary::wordKey("he"), "49");
}

TEST(DictionaryReadOnly, ReadsWorkAndWritesFailWithoutChangingTheFile) {
    TempDictionary file{{{"he", 3}}};
    Dictionary dictionary;
    dictionary.openDictionary(file.File(), Dictionary::Access::kReadOnly);
    EXPECT_TRUE(dictionary.IsReadOnly());
    EXPECT_EQ(Words(dictionary.SelectLevel("4", 3)), (std::vector<std::string>{"he"}));
    // The row is read first because RaisePriority needs a real row identifier; with a wrong one
    // the failure could have another cause than the read-only access.
    const auto he = dictionary.SelectLevel("4", 3).front();
    EXPECT_THROW(dictionary.RaisePriority(he.rowid, "he"), DictionaryError);
    EXPECT_THROW(dictionary.InsertWord("if", "49", 1, 0), DictionaryError);
    EXPECT_THROW(dictionary.ClearPriorities(), DictionaryError);
    EXPECT_EQ(dictionary.FindWord("he")->priority, 3);
}

}  // namespace
}  // namespace nq
