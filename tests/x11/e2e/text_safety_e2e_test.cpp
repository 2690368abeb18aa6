// Text the user already has in a real editor is never changed by a key except as the
// key means to change it: after the caret moved, after typing on the main keyboard,
// with text after the caret, and in a window that cannot be read back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_fixture.h"

namespace nq::test {
namespace {

using TextSafetyTest = ProgramTest;

constexpr int kCommitMs = 1700;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TextSafetyTest, MovingTheCaretAwayFromAWordLeavesBothLinesAlone) {
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "20", "keep this line intact"}));
    ASSERT_TRUE(session->Xdotool({"key", "Return"}));
    ASSERT_TRUE(StartProgram(kSingleTap));
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5"}));
    Settle();
    ASSERT_TRUE(session->Xdotool({"key", "--delay", "50", "Up", "End"}));
    ASSERT_TRUE(Keys({"KP5", "KP6"}));
    Settle();
    const auto lines = Lines(Text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 21), "keep this line intact");
    EXPECT_EQ(lines[0].size(), 23u) << "a new two-letter word after the line: " << lines[0];
    EXPECT_EQ(lines[1].size(), 3u) << "the word left behind stays: " << lines[1];
}

TEST_F(TextSafetyTest, TypingOnTheKeyboardEndsTheWordUnderWay) {
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "20", "Dear"}));
    ASSERT_TRUE(StartProgram(kSingleTap));
    ASSERT_TRUE(Keys({"SPCE", "KP4", "KP9", "KP5"}));
    Settle();
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "50", "XYZ"}));
    ASSERT_TRUE(Keys({"KP5", "KP6"}));
    Settle();
    const std::string text = Text();
    ASSERT_EQ(text.size(), 13u) << text;
    EXPECT_EQ(text.substr(0, 5), "Dear ");
    EXPECT_EQ(text.substr(8, 3), "XYZ") << text;
}

TEST_F(TextSafetyTest, MultiTapAfterASpaceTypesWhereTheCaretIs) {
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "20", "helloworld"}));
    ASSERT_TRUE(session->Xdotool({"key", "Return"}));
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "20", "next"}));
    ASSERT_TRUE(session->Xdotool(
        {"key", "--delay", "30", "Up", "Home", "Right", "Right", "Right", "Right", "Right"}));
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(Keys({"KP0", "KP8"}));
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"KP0"}));
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"KP9"}));
    Settle(kCommitMs);
    EXPECT_EQ(Text(), "hello a dworld\nnext");
}

// Windows listed as terminals are never read back: the program continues a word from
// what it typed itself.
TEST_F(TextSafetyTest, AWindowWithoutReadBackContinuesAWordAfterDeletingIntoIt) {
    const std::filesystem::path config = session->Dir() + "/config/numquill";
    std::filesystem::create_directories(config);
    std::ofstream(config / "clipboard-free-windows.txt") << "[terminal]\nFeatherPad\nfeatherpad\n";
    ASSERT_TRUE(StartProgram(kSingleTap));
    ASSERT_TRUE(Keys(
        {"KP4", "KP9", "KP5", "KP5", "KP6", "KP0", "KPSU", "KPSU", "KPSU", "KP5", "KP6", "KP0"}));
    ASSERT_TRUE(Keys(
        {"KP3", "KP6", "KP1", "KP5", "KP9", "KP0", "BKSP", "BKSP", "BKSP", "KP5", "KP9", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "hello world ");
}

}  // namespace
}  // namespace nq::test
