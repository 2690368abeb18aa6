// Word pairs in the dictionary file: how often a word followed another. They live and die
// with their words, go with "Set to default" and a new priorities database, travel in
// words files, and files of earlier versions get the table when they open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/user_words.h"
#include "dictionary/words_export.h"
#include "dictionary/words_import.h"
#include "platform/path_text.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

// he and if share the key 49, good and home share 4669. The six words also give the 36 ordered
// pairs counted further down.
const test::TempDictionary::Words kWords = {
    {"he", 8}, {"if", 3}, {"hello", 10}, {"good", 7}, {"home", 6}, {"the", 9},
};

struct Pairs : ::testing::Test {
    // The file is declared before the dictionary, so it exists when this opens it and is removed
    // after the dictionary is gone.
    Pairs() { file.OpenInto(dictionary); }
    std::string Export() {
        std::ostringstream out;
        ExportWords(dictionary, out);
        return out.str();
    }

    test::TempDictionary file{kWords};
    Dictionary dictionary;
};

TEST_F(Pairs, CountInAnyLetterCaseAndOnlyBetweenWordsTheDictionaryHolds) {
    EXPECT_TRUE(dictionary.AddPair("the", "home"));
    // Adds 2 to the count of the same pair, since case is ignored: 1 + 2 gives the 3 expected
    // below.
    EXPECT_TRUE(dictionary.AddPair("The", "HOME", 2));
    EXPECT_FALSE(dictionary.AddPair("the", "zork"));
    EXPECT_FALSE(dictionary.AddPair("zork", "home"));
    EXPECT_EQ(dictionary.PairCount("the", "home"), 3);
    // A pair has a direction: the before home says nothing about home before the.
    EXPECT_EQ(dictionary.PairCount("home", "the"), 0);
    // The total is the number of different pairs, not the sum of their counts, so it is 1 although
    // the count is 3.
    EXPECT_EQ(dictionary.PairTotal(), 1);
}

// The counts are chosen against the priorities: if has the lowest priority but the highest count,
// so the order shows which of the two was used.
TEST_F(Pairs, PutTheirWordsFirstInTheLevelOfTheirExactKey) {
    dictionary.AddPair("the", "home", 1);
    dictionary.AddPair("the", "if", 4);
    dictionary.AddPair("the", "he", 2);
    auto words = [&](std::string_view digits, std::string_view previous) {
        std::vector<std::string> out;
        for (const WordRow& row : dictionary.OpenLevel(digits, 0, previous)->TakeRows()) {
            out.push_back(row.word);
        }
        return out;
    };
    using V = std::vector<std::string>;
    // Without an earlier word the level goes by priority: 10, 8, 3.
    EXPECT_EQ(words("49", ""), (V{"hello", "he", "if"}));
    // if (4) and he (2) move ahead by their counts; hello has a longer key and follows, despite
    // its higher priority.
    EXPECT_EQ(words("49", "the"), (V{"if", "he", "hello"}));
    EXPECT_EQ(words("49", "THE"), (V{"if", "he", "hello"}));
    EXPECT_EQ(words("4", "the"), (V{"hello", "he", "good", "home", "if"})) << "only the exact key";
    // A single occurrence is enough to put home (6) before good (7).
    EXPECT_EQ(words("4669", "the"), (V{"home", "good"}));
    // An earlier word that the dictionary does not hold leaves the usual order.
    EXPECT_EQ(words("49", "zork"), (V{"hello", "he", "if"}));
    // No change callback is needed here, as each level is opened anew from the dictionary.
    UserWords(dictionary, {}).Block(dictionary.FindWord("if")->rowid);
    EXPECT_EQ(words("49", "the"), (V{"he", "hello"})) << "a blocked word is never offered";
}

// Learning writes pairs by rows, many to a statement: a batch longer than one statement,
// with the same pair twice in it, adds every count.
TEST_F(Pairs, AddedManyAtOnceByRowsCountEveryOne) {
    std::vector<std::int64_t> rows;
    for (const auto& [word, priority] : kWords) {
        rows.push_back(dictionary.FindWord(word)->rowid);
    }
    std::vector<Dictionary::RowPair> batch;
    // Two rounds over 6 x 6 pairs make 72 entries. A word following itself counts 5 each time, so
    // mixed-up rows would show in the sums.
    for (int round = 0; round < 2; ++round) {
        for (const std::int64_t previous : rows) {
            for (const std::int64_t next : rows) {
                batch.push_back({previous, next, previous == next ? 5 : 1});
            }
        }
    }
    // Guards the test itself: with a shorter list the batch would no longer spread over several
    // statements.
    ASSERT_GT(batch.size(), 64u);
    dictionary.AddPairsByRow(batch);
    // The second round must add to the first and not create new pairs: 1 + 1 for he and if, 5 + 5
    // for the with itself.
    EXPECT_EQ(dictionary.PairTotal(), 36);
    EXPECT_EQ(dictionary.PairCount("he", "if"), 2);
    EXPECT_EQ(dictionary.PairCount("the", "the"), 10);
}

TEST_F(Pairs, GoWithTheirWordsAndWithEitherReset) {
    const std::int64_t zork = dictionary.InsertWord("zork", "3615", 1, 0);
    // zork stands once as the earlier and once as the later word, so deleting it must clear both
    // directions and leave just the pair of the and home.
    dictionary.AddPair("zork", "the");
    dictionary.AddPair("the", "zork");
    dictionary.AddPair("the", "home");
    ASSERT_TRUE(dictionary.DeleteAddedWord(zork));
    EXPECT_EQ(dictionary.PairTotal(), 1);
    // A row id used again never inherits the pairs of the word that had it.
    EXPECT_EQ(dictionary.InsertWord("zorn", "3615", 1, 0), zork);
    EXPECT_EQ(dictionary.PairCount("zorn", "the"), 0);

    dictionary.RestoreDefaultPriorities();
    EXPECT_EQ(dictionary.PairTotal(), 0);
    // Added again because the first reset removed it; otherwise the second reset would have
    // nothing to clear.
    dictionary.AddPair("the", "home");
    dictionary.ClearPriorities();
    EXPECT_EQ(dictionary.PairTotal(), 0);
    // Clearing sets the priority to 0, where the other reset goes back to the factory value.
    EXPECT_EQ(dictionary.FindWord("the")->priority, 0);
}

TEST_F(Pairs, TravelInWordsFilesAndOlderFilesStillImport) {
    // 6 + 1 gives the 7 in the export. Words left at their factory priority are not written.
    dictionary.RaiseWordPriority("home", 1);
    dictionary.AddPair("the", "home", 3);
    dictionary.AddPair("hello", "he", 1);
    const std::string exported = Export();
    EXPECT_EQ(exported,
              "# Numquill words, format 2\n"
              "home\t7\tchanged\n"
              "hello\the\t1\tpair\n"  // grouped by the earlier word's row
              "the\thome\t3\tpair\n");

    test::TempDictionary freshFile{kWords};
    Dictionary fresh;
    freshFile.OpenInto(fresh);
    // Higher than the 3 in the file, to show that merging keeps the larger count and does not add
    // them up to 8.
    fresh.AddPair("the", "home", 5);
    std::istringstream in(exported + "the\tzork\t2\tpair\nthe\thome\t0\tpair\n\the\t1\tpair\n");
    const ImportSummary summary = ImportWords(fresh, in);
    // The pair of the and home counts as merged even though its higher count stays.
    EXPECT_EQ(summary.Sentence(),
              "1 word merged, 2 word pairs merged, 3 lines skipped: line 5 is a pair of words the "
              "dictionary does not hold; line 6 has no valid count (a whole number from 1 to "
              "1000000000000); line 7 is a pair without its two words.");
    EXPECT_EQ(fresh.PairCount("the", "home"), 5) << "the higher count stays";
    EXPECT_EQ(fresh.PairCount("hello", "he"), 1);

    std::istringstream older("# Numquill words, format 1\nhome\t9\tchanged\n");
    EXPECT_EQ(ImportWords(fresh, older).Sentence(), "1 word merged.");
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PathText(file).c_str(), &db), SQLITE_OK);
    // Runs the statements one after another and stops at the first error, whose text is shown if
    // the check fails.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A file of the second version (blocking, no pairs) opens read-only as it is, and
// read-write gets the pairs table in place, its words untouched.
TEST(PairsMigration, ASecondVersionFileGetsThePairsTableInPlace) {
    test::TempFolder folder;
    const auto file = folder.Path() / "dic.dat";
    // if is blocked in the file itself, so the test can see that the upgrade keeps the flag.
    RunSql(file,
           "PRAGMA user_version = 2;"
           "CREATE TABLE words(word TEXT NOT NULL, key TEXT NOT NULL, priority INTEGER NOT NULL "
           "DEFAULT 1, default_pri INTEGER NOT NULL DEFAULT 0, blocked INTEGER NOT NULL DEFAULT 0);"
           "CREATE UNIQUE INDEX words_word ON words(word COLLATE NOCASE);"
           "INSERT INTO words VALUES('he', '49', 8, 8, 0), ('if', '49', 3, 3, 1), "
           "('the', '249', 9, 9, 0);");

    Dictionary readOnly;
    readOnly.openDictionary(file, Dictionary::Access::kReadOnly);
    EXPECT_FALSE(readOnly.HasPairs());
    // Without the pairs table there are no followers, and asking for them must not fail.
    EXPECT_EQ(readOnly.SelectFollowers("the", "49").size(), 0u);
    // if is blocked, which leaves he. The earlier word is passed on purpose: it must do no harm in
    // a file without pairs.
    EXPECT_EQ(readOnly.OpenLevel("49", 0, "the")->TakeRows().size(), 1u);
    readOnly.closeDictionary();

    Dictionary dictionary;
    dictionary.openDictionary(file);
    EXPECT_TRUE(dictionary.HasPairs());
    EXPECT_TRUE(dictionary.FindWord("if")->blocked);
    EXPECT_TRUE(dictionary.AddPair("the", "he"));
    // Closed and opened again to show that the pair is in the file, and that a file already up to
    // date keeps its pairs.
    dictionary.closeDictionary();
    dictionary.openDictionary(file);
    EXPECT_EQ(dictionary.PairCount("the", "he"), 1);
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
}

}  // namespace
}  // namespace nq
