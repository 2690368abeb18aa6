// `numquill --learn` and `--undo-learning` without a display: files, folders and the
// standard input learned in one run with the learning window's summary, a name that
// cannot be learned refused with nothing learned, and the run given back.
#include "shell/learn_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;
using test::TempFolder;

class LearnCommandTest : public ::testing::Test {
  protected:
    // Opens the dictionary anew on each call, so the tests see what has reached the file. The -1
    // means that the word is not there.
    std::int64_t Priority(const std::string& word) {
        Dictionary dictionary;
        words.OpenInto(dictionary);
        const auto found = dictionary.FindWord(word);
        return found ? found->priority : -1;
    }
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Empties both streams first, so that their text afterwards comes from this run alone; the
    // result is the command's exit code.
    int Learn(const std::vector<std::string>& inputs, const std::string& input = "",
              bool progress = false) {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return command.Learn(inputs, in, out, err, progress);
    }

    // Declared before `command`, which is built from words.File().
    TempDictionary words{{{"the", 9}, {"good", 7}, {"home", 6}}};
    TempFolder folder;
    LearnCommand command{words.File(), test::FactoryDictionary()};
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(LearnCommandTest, LearnsFilesFoldersAndTheInputInOneRunThenUndoesIt) {
    Write(folder.Path() / "notes" / "a.txt", "the good home");
    Write(folder.Path() / "notes" / "deeper" / "b.txt", "the zorb");
    Write(folder.Path() / "mail.txt", "home home");
    const std::vector<std::string> inputs{(folder.Path() / "notes").string(),
                                          (folder.Path() / "mail.txt").string(), "-"};
    // The "-" stands for the standard input, here "good\nthe".
    EXPECT_EQ(Learn(inputs, "good\nthe", true), 0) << err.str();
    EXPECT_EQ(out.str(),
              "Learned: 3 words moved in their lists, 1 new word added, 3 word pairs.\n");
    EXPECT_NE(err.str().find("\rLearning: "), std::string::npos) << "a progress line";
    // One "the" each in a.txt, b.txt and the input raises 9 to 12. "home" is once in a.txt and
    // twice in mail.txt, so 6 becomes 9, and the new word "zorb" starts at 1 for its one use.
    EXPECT_EQ(Priority("the"), 12);
    EXPECT_EQ(Priority("home"), 9);
    EXPECT_EQ(Priority("zorb"), 1);

    // Undo is called directly and not through Learn, so the summary of the run has to be cleared
    // by hand.
    out.str("");
    EXPECT_EQ(command.Undo(out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "The last learning run was undone: 3 words given back their priority, 1 word it "
              "added removed, 3 word pairs given back.\n");
    EXPECT_EQ(Priority("the"), 9);
    EXPECT_EQ(Priority("zorb"), -1);
    err.str("");
    // A run can be given back once: the second call finds none and returns 1.
    EXPECT_EQ(command.Undo(out, err), 1);
    EXPECT_EQ(err.str(), "numquill: There is no learning run to undo. Nothing was undone.\n");
}

TEST_F(LearnCommandTest, ANameThatCannotBeLearnedLearnsNothing) {
    Write(folder.Path() / "a.txt", "the the");
    const std::string missing = (folder.Path() / "missing.txt").string();
    // The good file comes first on purpose. Learning input by input would have raised "the" from 9
    // to 11 before the missing name was met.
    EXPECT_EQ(Learn({(folder.Path() / "a.txt").string(), missing}), 1);
    EXPECT_EQ(err.str(), "numquill: " + missing + " does not exist. Nothing was learned.\n");
    EXPECT_EQ(Priority("the"), 9);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(Learn({(folder.Path() / "a.txt").string()}), 0) << "no progress line";
    EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace nq
