// Keyboard layouts as desktops change them: the whole keymap replaced with
// setxkbmap (the group number stays 0), and a start under another layout.
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace nq::test {
namespace {

class LayoutTest : public ProgramTest {
  protected:
    // A new keymap, as setxkbmap sets it. Qt applications (the editor) forget the
    // lock state with their old keymap until the next change of state: a Shift
    // press tells them that NumLock is on, so that pad keys passed on give digits.
    bool SetLayout(const std::string& layout) {
        return session->SetLayouts(layout) && session->Xdotool({"key", "Shift_L"});
    }
};

constexpr int kCommitMs = 1700;
// The layout watch looks every 100 ms.
constexpr int kWatchMs = 500;

TEST_F(LayoutTest, AKeymapReplacedWhileRunningTurnsTypingOffAndBackOn) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(SetLayout("il"));
    Settle(kWatchMs);
    ASSERT_TRUE(Keys({"KP8", "KP8"}));  // passed on: digits typed by the editor
    Settle();
    ASSERT_TRUE(SetLayout("us"));
    Settle(kWatchMs);
    ASSERT_TRUE(Keys({"KP8", "KP8"}));  // b
    Settle(kCommitMs);
    EXPECT_EQ(Text(), "88b");
}

TEST_F(LayoutTest, StartedUnderAnotherLayoutItStartsOffAndTakesUpItsModeWithEnglish) {
    ASSERT_TRUE(SetLayout("il"));
    user->SetNumLock(true);
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    // The program's start changes the keymap too (its spare keys): see SetLayout.
    ASSERT_TRUE(session->Xdotool({"key", "Shift_L"}));
    ASSERT_TRUE(Keys({"KP8"}));  // passed on
    Settle();
    ASSERT_TRUE(SetLayout("us"));
    Settle(kWatchMs);
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5", "KP5", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "8hello ");
}

// Marks behind dead keys (us(intl)) or on other keys than in us (gb) come out as
// themselves from the pad: ' and " in MultiTap, and # under gb.
TEST_F(LayoutTest, MarksComeOutAsThemselvesUnderOtherEnglishLayouts) {
    const struct {
        std::vector<std::string> setxkbmap;
        std::vector<int> presses;  // of pad 7, each committed
        std::string text;
    } cases[] = {
        {{"-layout", "us", "-variant", "intl"}, {19, 32}, "'\""},
        {{"-layout", "gb"}, {8, 7, 18}, "#@~"},
    };
    ASSERT_TRUE(StartProgram(kMultiTap));
    for (const auto& c : cases) {
        session->ClearEditor();
        std::vector<std::string> argv{"setxkbmap"};
        argv.insert(argv.end(), c.setxkbmap.begin(), c.setxkbmap.end());
        ASSERT_EQ(session->Run(argv).status, 0);
        ASSERT_TRUE(session->Xdotool({"key", "Shift_L"}));
        Settle(kWatchMs);
        for (const int presses : c.presses) {
            ASSERT_TRUE(Keys(std::vector<std::string>(static_cast<std::size_t>(presses), "KP7")));
            Settle(kCommitMs);
        }
        EXPECT_EQ(Text(), c.text) << c.setxkbmap[1];
    }
}

}  // namespace
}  // namespace nq::test
