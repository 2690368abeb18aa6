// The learning dialog's run, once for every front end, against a recording window: the
// question before a new priorities database, the text and the first file learned, a
// file that cannot be read, and a run abandoned midway that writes nothing.
#include "shell/learn_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// Plays the dialog's part: questions get the canned answer, and the texts, the last bar position
// and the busy state are kept for the test to read once Run has returned. The checks inside
// AskYesNo and Progress run on each call, so a bad call fails the test even when the end state
// looks right.
class RecordingLearnFront : public LearnFront {
  public:
    bool AskYesNo(const std::string& question, YesEffect yes) override {
        EXPECT_EQ(yes, YesEffect::Destructive) << "never Yes by default";
        asked.push_back(question);
        return answer;
    }
    void Fail(const std::string& text) override { failures.push_back(text); }
    // The maximum must be above zero even for an empty bar, which is why an abandoned run is
    // expected to end on 0 of 1 and not on 0 of 0.
    void Progress(std::uintmax_t value, std::uintmax_t maximum) override {
        EXPECT_GT(maximum, 0u);
        EXPECT_LE(value, maximum);
        last = {value, maximum};
    }
    // Counts first and compares after: with stopAfter = 2 the first call gives 1 < 2 and goes on,
    // the second gives 2 < 2 and stops the run. The default of 1 << 30 is out of reach for these
    // tests.
    bool KeepAlive() override { return ++steps < stopAfter; }
    void Busy(bool busy) override { busyNow = busy; }

    bool answer = true;
    int stopAfter = 1 << 30;
    int steps = 0;
    bool busyNow = false;
    std::pair<std::uintmax_t, std::uintmax_t> last;
    std::vector<std::string> asked;
    std::vector<std::string> failures;
};

class LearnSessionTest : public ::testing::Test {
  protected:
    LearnSessionTest() : words({{"cat", 5}, {"act", 4}, {"the", 9}}) { words.OpenInto(dictionary); }

    // Dereferences the result of FindWord unchecked, so the word must be in the dictionary. Use
    // FindWord itself for a word that may be absent.
    int Priority(const std::string& word) { return dictionary.FindWord(word)->priority; }

    // Declared before the dictionary that is opened from it, so the dictionary is destroyed first.
    TempDictionary words;
    Dictionary dictionary;
    int resets = 0;
    RecordingLearnFront front;
};

TEST_F(LearnSessionTest, LearnsTheTextAndTheFirstFile) {
    const auto file = words.Folder() / "mine.txt";
    // The temporary stream closes at the end of this statement, so the words are on disk before
    // Run reads the file.
    std::ofstream(file) << "act act zorkmid\n";
    LearnSession session(dictionary, [this] { ++resets; });
    // The file field names two files parted by "; ". The second, other.txt, is not created by this
    // test, and the empty failures list below shows that it was not tried.
    const auto outcome = session.Run(
        {"act cat\nact", file.string() + "; " + (words.Folder() / "other.txt").string(), false},
        front);
    EXPECT_EQ(outcome, LearnSession::Outcome::Finished);
    // Two of the four come from the text, one on each side of its line break, and two from
    // mine.txt. The word cat stands once in the text and not in the file, so it goes from 5 to 6.
    EXPECT_EQ(Priority("act"), 4 + 4);
    EXPECT_EQ(Priority("cat"), 5 + 1);
    EXPECT_TRUE(dictionary.FindWord("zorkmid").has_value());
    EXPECT_TRUE(front.asked.empty());
    EXPECT_TRUE(front.failures.empty());
    EXPECT_FALSE(front.busyNow);
    EXPECT_EQ(front.last.first, front.last.second) << "the bar full at the end";
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(LearnSession::TextAfterRun("act cat"), "act cat ");
}

TEST_F(LearnSessionTest, ANewDatabaseIsAskedForFirst) {
    LearnSession session(dictionary, [this] { ++resets; });
    front.answer = false;
    EXPECT_EQ(session.Run({"cat", "", true}, front), LearnSession::Outcome::Declined);
    EXPECT_EQ(front.asked, std::vector<std::string>{LearnSession::kNewDatabaseQuestion});
    EXPECT_EQ(Priority("cat"), 5) << "nothing learned, nothing cleared";

    front.answer = true;
    EXPECT_EQ(session.Run({"cat", "", true}, front), LearnSession::Outcome::Finished);
    // With the new database agreed to, the old priorities are cleared before learning: cat drops
    // from 5 to 0 and gains 1, while the word the, not in the text, drops from 9 to 0.
    EXPECT_EQ(Priority("cat"), 1);
    EXPECT_EQ(Priority("the"), 0);
}

TEST_F(LearnSessionTest, AFileThatCannotBeReadIsSaidAndTheTextLearnedAllTheSame) {
    LearnSession session(dictionary, [this] { ++resets; });
    EXPECT_EQ(session.Run({"cat", (words.Folder() / "missing.txt").string(), false}, front),
              LearnSession::Outcome::Finished);
    ASSERT_EQ(front.failures.size(), 1u);
    EXPECT_NE(front.failures[0].find("missing.txt"), std::string::npos) << front.failures[0];
    EXPECT_EQ(Priority("cat"), 6);
}

TEST_F(LearnSessionTest, AnAbandonedRunWritesNothing) {
    const auto file = words.Folder() / "big.txt";
    {
        // The inner block closes the stream before the run. The 12 bytes written 400000 times make
        // 4.8 million, enough for the run to reach a second KeepAlive before it is done.
        std::ofstream out(file);
        for (int i = 0; i < 400000; ++i) {
            out << "cat act the ";
        }
    }
    LearnSession session(dictionary, [this] { ++resets; });
    front.stopAfter = 2;
    EXPECT_EQ(session.Run({"", file.string(), false}, front), LearnSession::Outcome::Stopped);
    EXPECT_EQ(Priority("cat"), 5);
    EXPECT_EQ(front.last, (std::pair<std::uintmax_t, std::uintmax_t>{0, 1})) << "the bar empty";
    EXPECT_FALSE(front.busyNow);
}

}  // namespace
}  // namespace nq::test
