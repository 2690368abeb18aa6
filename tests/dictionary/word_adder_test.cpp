/*
 * Adds words through the core's word adder and checks where each outcome ends up. A new word gives
 * a line in the info log and a row in the dictionary; a known word gives at most a log line. A
 * word with a space leaves an error pending, and empty input leaves no trace. The tests therefore
 * look at the log, the pending error and the word count together, since a silent refusal shows
 * only as nothing having changed.
 */
#include "dictionary/word_adder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::SimCore;
using test::TempDictionary;

class WordAdderTest : public ::testing::Test {
  protected:
    void SetUp() override { file.OpenInto(sim.parts.dictionary); }

    void Add(const std::string& word) { sim.parts.adder.AddWord(word); }
    // Gives the newest line of the log, or empty text when nothing was reported.
    std::string Info() const { return sim.view.infoLog.empty() ? "" : sim.view.infoLog.back(); }
    std::int64_t Count() { return sim.parts.dictionary.WordCount(); }

    // Two words to start with, so a count of 2 later means that nothing was written. Declared
    // before the core, the file outlives the dictionary that has it open.
    TempDictionary file{{{"hello", 30}, {"he", 20}}};
    SimCore sim{kMultiTap};
};

TEST_F(WordAdderTest, AddsTheWordWithItsKeyAndTheLowestPriority) {
    // Keys are made from the lower-case form: Paris gives 18141, although wordKey skips capitals.
    // The SQL-like word must be stored as plain text, character for character.
    const struct {
        std::string word;
        std::string stored;
        std::string key;
    } cases[] = {
        {"don't", "don't", "96672"},  // the apostrophe gives 7
        {"abc1", "abc1", "888"},      // the digit gives nothing
        {"Paris", "Paris", "18141"},  // looked up as paris, stored as typed
        {"zoo", "zoo", "366"},
        {"hel?", "hel?", "4957"},  // a made-up word keeps its mark
        {"x');DROP/**/TABLE/**/words;--", "x');DROP/**/TABLE/**/words;--",
         "37779161777728859777736191777"},
    };
    // The cases add up in one dictionary, which is why the count at the end is 2 + 6.
    for (const auto& c : cases) {
        Add(c.word);
        EXPECT_EQ(Info(), "'" + c.word + "' was added");
        const auto found = sim.parts.dictionary.FindWord(c.word);
        ASSERT_TRUE(found) << c.word;
        EXPECT_EQ(found->word, c.stored);
        EXPECT_EQ(found->key, c.key) << c.word;
        // Priority 1 with factory priority 0 is what marks the word as added by the user.
        EXPECT_EQ(found->priority, 1);
        EXPECT_EQ(found->defaultPri, 0);
    }
    EXPECT_EQ(Count(), 2 + 6);
    EXPECT_EQ(sim.parts.errors.Pending(), "");
}

TEST_F(WordAdderTest, AWordAlreadyThereIsReportedOnlyWithoutAutoAdd) {
    Add("HELLO");
    EXPECT_EQ(Info(), "'HELLO' already exists");
    // Emptied so that the check below sees just what the second attempt reports.
    sim.view.infoLog.clear();
    sim.settings.autoAdd = 1;
    Add("Hello");
    EXPECT_TRUE(sim.view.infoLog.empty());
    EXPECT_EQ(Count(), 2);
}

TEST_F(WordAdderTest, AWordWithASpaceGivesTheErrorBoxAndWritesNothing) {
    // The space is what gets this refused; the similar word without spaces is accepted above.
    Add("x'); DROP TABLE words;--");
    EXPECT_EQ(sim.parts.errors.Pending(),
              "Word must be with only letters (a-z;A-Z) and without spaces");
    EXPECT_TRUE(sim.view.infoLog.empty());
    // The error waits as pending text until it is armed, and the box appears once simulated time
    // has run.
    sim.parts.errors.ArmIfPending();
    sim.Run(200);
    ASSERT_EQ(sim.view.errorBoxes.size(), 1u);
    EXPECT_EQ(Count(), 2);
}

TEST_F(WordAdderTest, NothingOrTheCommaIsIgnoredSilently) {
    for (const std::string word : {"", ",", ",?;", "   "}) {
        Add(word);
    }
    EXPECT_TRUE(sim.view.infoLog.empty());
    EXPECT_EQ(sim.parts.errors.Pending(), "");
    EXPECT_EQ(Count(), 2);
}

TEST_F(WordAdderTest, AWordThatCannotBeWrittenIsNotReportedAsAdded) {
    // Opens the same file again without write access, so the insert must fail although the word
    // itself is valid.
    sim.parts.dictionary.openDictionary(file.File(), Dictionary::Access::kReadOnly);
    Add("zoo");
    EXPECT_TRUE(sim.view.infoLog.empty());
    // rfind with position 0 tests how the text starts; the reason that follows is left open.
    EXPECT_EQ(sim.parts.errors.Pending().rfind("'zoo' could not be added.", 0), 0u);
    EXPECT_FALSE(sim.parts.dictionary.FindWord("zoo"));
}

}  // namespace
}  // namespace nq
