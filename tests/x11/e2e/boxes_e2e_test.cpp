// Boxes of the program that come up on their own never take the user's keys.
#include <filesystem>
#include <fstream>

#include "e2e/program_fixture.h"

namespace nq::test {
namespace {

using BoxesTest = ProgramTest;

constexpr int kCommitMs = 1700;

// The program's visible windows: its keypad window, and any box of it.
int VisibleWindows(XSession& session) {
    const auto found = session.Run({"xdotool", "search", "--onlyvisible", "--class", "numquill"});
    int lines = 0;
    for (const char c : found.out) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

TEST_F(BoxesTest, ANoticeThatComesUpOnItsOwnTakesNoKeyMeantForTheText) {
    // A damaged dictionary: the program says so in a box once it runs.
    const std::filesystem::path folder = session->Dir() + "/data/numquill";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dic.dat") << "this is not a dictionary\n";
    // Started as a user does, with the editor in front, which keeps the focus.
    ASSERT_TRUE(LaunchProgram(kMultiTap));
    bool shown = false;
    for (int i = 0; i < 50 && !shown; ++i) {
        shown = VisibleWindows(*session) >= 2;
        Settle(100);
    }
    ASSERT_TRUE(shown) << "no box came up";

    // Space and Enter would answer a box that had the focus.
    ASSERT_TRUE(Keys({"KP4", "KP4"}));  // h
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"SPCE", "RTRN"}));
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "ok"}));
    Settle();
    EXPECT_EQ(Text(), "h \nok");
    EXPECT_GE(VisibleWindows(*session), 2) << "a key answered the box";
}

}  // namespace
}  // namespace nq::test
