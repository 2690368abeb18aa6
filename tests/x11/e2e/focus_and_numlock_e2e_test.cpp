// The program among the user's windows: showing its keypad window never takes
// the focus from the application typed in, and however it ends it leaves NumLock
// as it found it.
#include <signal.h>

#include <string>

#include "e2e/program_fixture.h"
#include "platform/virtual_keys.h"
#include "shell/key_layout.h"

namespace nq::test {
namespace {

using FocusAndNumLockTest = ProgramTest;

// The user starts the program with the editor in front and types at once.
TEST_F(FocusAndNumLockTest, PadKeysRightAfterTheStartReachTheEditor) {
    ASSERT_TRUE(LaunchProgram(kSingleTapPlus));
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5", "KP5", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "hello ");
}

// The program binds spare keys when it starts; a Qt editor that rebuilds its
// keyboard state then must still see NumLock on, so the pad types digits in Numbers.
TEST_F(FocusAndNumLockTest, NumbersTypeDigitsInAQtEditorRightAfterTheStart) {
    user->SetNumLock(true);
    ASSERT_TRUE(StartProgram(kNumbers));
    ASSERT_TRUE(Keys({"KP1", "KP2", "KP3"}));
    Settle();
    EXPECT_EQ(Text(), "123");
}

// Started again, the program shows the window of the copy that runs, in front of
// the editor but without its focus.
TEST_F(FocusAndNumLockTest, ShowingTheWindowAgainLeavesTheFocusWithTheEditor) {
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    // Without a tray (none here) the window minimises rather than hides.
    ASSERT_TRUE(
        session->Xdotool({"search", "--onlyvisible", "--class", "numquill", "windowminimize"}));
    ASSERT_TRUE(session->FocusEditor());
    Settle(300);
    ChildProcess::Options options;
    options.env = session->Env();
    ChildProcess second({NUMQUILL_PROGRAM}, options);
    EXPECT_EQ(second.WaitExit(10000), 0);
    // Polled, not waited for with --sync: the window may be made anew meanwhile,
    // and a search that meets a window going away fails.
    bool shown = false;
    for (int i = 0; i < 50 && !shown; ++i) {
        Settle(100);
        shown =
            session->Run({"xdotool", "search", "--onlyvisible", "--class", "numquill"}).status == 0;
    }
    ASSERT_TRUE(shown) << "the first copy did not show its window";
    Settle(300);
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5", "KP5", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "hello ");
}

// Keys of the keypad window clicked with the mouse type into the editor, which keeps the
// focus, and the word under way goes on from click to click.
TEST_F(FocusAndNumLockTest, ClickedKeysOfTheKeypadWindowTypeIntoTheEditor) {
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    for (const int code :
         {vk::Numpad4, vk::Numpad9, vk::Numpad5, vk::Numpad5, vk::Numpad6, vk::Numpad0}) {
        const KeyPicture* key = FindKeyPicture(code);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(session->Xdotool({"search", "--onlyvisible", "--class", "numquill", "mousemove",
                                      "--window", "%1", std::to_string(key->left + key->width / 2),
                                      std::to_string(key->top + key->height / 2), "click", "1"}));
        Settle(150);
    }
    Settle();
    EXPECT_EQ(Text(), "hello ");
    // The editor kept the focus: a pad key pressed now goes on typing there.
    ASSERT_TRUE(Keys({"KP4", "KP4", "KP0"}));
    Settle();
    const std::string text = Text();
    EXPECT_EQ(text.rfind("hello ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("hello ").size() + 2) << text;
}

TEST_F(FocusAndNumLockTest, EveryEndLeavesNumLockAsItWasFound) {
    enum class End { F12, Terminate };
    for (const bool before : {true, false}) {
        for (const End end : {End::F12, End::Terminate}) {
            const char* name = end == End::F12 ? "F12" : "SIGTERM";
            user->SetNumLock(before);
            ASSERT_TRUE(StartProgram(kMultiTap));
            ASSERT_TRUE(user->NumLockOn()) << "the typing modes need NumLock on";
            if (end == End::F12) {
                ASSERT_TRUE(Keys({"FK12"}));
            } else {
                program.Signal(SIGTERM);
            }
            EXPECT_EQ(program.WaitExit(10000), 0) << name;
            EXPECT_EQ(user->NumLockOn(), before) << name;
        }
    }
    // And the pad then does what it did before: with NumLock off it moves the caret.
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "ab"}));
    ASSERT_TRUE(Keys({"KP4"}));  // Left
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "x"}));
    Settle();
    EXPECT_EQ(Text(), "axb");
}

}  // namespace
}  // namespace nq::test
