// The key source against a real X server: what is swallowed, what reaches the
// editor, auto-repeat, key-ups, and keys that belong to someone else.
// gtest before Xlib: Xlib's macros (None, Bool) break gtest's headers.
#include "support/backend_fixture.h"

#include <X11/Xlib.h>

#include "platform/virtual_keys.h"

namespace nq::test {
namespace {

using X11KeySourceTest = X11BackendTest;

TEST_F(X11KeySourceTest, SwallowedPadKeyNeverArrivesAndPassedOneDoes) {
    ASSERT_TRUE(InstallRecorder([](int vk) { return vk == vk::Numpad8; }));
    for (const char* key : {"KP8", "KP5", "KP8", "KP1"}) {
        user->Press(key);
    }
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 4; }));
    EXPECT_EQ(Downs(), (std::vector<int>{vk::Numpad8, vk::Numpad5, vk::Numpad8, vk::Numpad1}));
    EXPECT_EQ(EditorText(), "51");
}

TEST_F(X11KeySourceTest, PadKeysWithNumLockOffReportTheirNavigationCodes) {
    user->SetNumLock(false);
    ASSERT_TRUE(InstallRecorder([](int) { return false; }));
    user->Press("KP4");
    user->Press("KPDL");
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 2; }));
    EXPECT_EQ(Downs(), (std::vector<int>{vk::Left, vk::Delete}));
}

TEST_F(X11KeySourceTest, HeldKeyRepeatsAndItsReleaseIsReported) {
    ASSERT_TRUE(InstallRecorder([](int vk) { return vk == vk::Numpad8; }));
    user->Down("KP8");
    Loop(900);  // past the server's 660 ms repeat delay
    user->Up("KP8");
    ASSERT_TRUE(LoopUntil([&] { return !Ups().empty(); }));
    Loop(100);
    EXPECT_GE(Downs().size(), 3u) << "auto-repeat presses";
    for (const int vk : Downs()) {
        EXPECT_EQ(vk, vk::Numpad8);
    }
    // One release at the end, none between the repeats.
    EXPECT_EQ(Ups(), std::vector<int>{vk::Numpad8});
    EXPECT_FALSE(seen.back().down);
    EXPECT_EQ(EditorText(), "");
}

TEST_F(X11KeySourceTest, ModifiedPadKeysAreNotCaptured) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    for (const char* modifier : {"LFSH", "LCTL", "LALT"}) {
        user->Down(modifier);
        user->Press("KP5");
        user->Up(modifier);
    }
    user->Press("KP5");
    ASSERT_TRUE(LoopUntil([&] { return !Downs().empty(); }));
    Loop(100);
    EXPECT_EQ(Downs(), std::vector<int>{vk::Numpad5});
}

TEST_F(X11KeySourceTest, TypingKeysAreTakenOnlyWhileWanted) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    user->Press("SPCE");
    user->Press("KP1");  // a marker: everything before it has been answered
    ASSERT_TRUE(LoopUntil([&] { return !Downs().empty(); }));
    EXPECT_EQ(Downs(), std::vector<int>{vk::Numpad1});

    backend->Keys().SetTypingKeysWanted(true);
    seen.clear();
    for (const char* key : {"SPCE", "BKSP", "RTRN", "KPEN"}) {
        user->Press(key);
    }
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 4; }));
    EXPECT_EQ(Downs(), (std::vector<int>{vk::Space, vk::Back, vk::Return, vk::Return}));

    backend->Keys().SetTypingKeysWanted(false);
    seen.clear();
    user->Press("SPCE");
    user->Press("KP1");
    ASSERT_TRUE(LoopUntil([&] { return !Downs().empty(); }));
    EXPECT_EQ(Downs(), std::vector<int>{vk::Numpad1});
    EXPECT_EQ(EditorText(), "  ");  // the two Spaces typed while not wanted
}

// Keys the grabs leave alone and clicks reach the applications first; the handler
// hears of them (the caret may have moved), but never of the program's own keys.
TEST_F(X11KeySourceTest, TheUsersOtherKeysAndClicksAreReportedButNotOurOwn) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    TypeText(U"Ok ");
    Loop(200);
    EXPECT_TRUE(Reported().empty()) << "our own keys are never reported";
    EXPECT_EQ(EditorText(), "Ok ");  // read with keys of another program: reported
    Loop(200);
    seen.clear();
    user->Press("AC01");
    user->Press("LEFT");
    user->Click(1);
    user->Click(4);  // the wheel scrolls: no caret moves
    user->Click(3);
    ASSERT_TRUE(LoopUntil([&] { return Reported().size() >= 4; }));
    Loop(100);
    EXPECT_EQ(Reported(), (std::vector<int>{'A', vk::Left, vk::LButton, vk::RButton}));
    EXPECT_TRUE(Downs().empty());
}

TEST_F(X11KeySourceTest, HandlerMayRemoveTheHookAndKeysThenPassOn) {
    KeySource& keys = backend->Keys();
    ASSERT_TRUE(keys.Install([&](const KeyEvent& e) {
        if (e.down && e.vk == vk::F12) {
            keys.Remove();
            return true;
        }
        return e.down;
    }));
    user->Press("KP7");
    user->Press("FK12");
    user->Press("KP9");
    Loop(200);
    EXPECT_FALSE(keys.IsInstalled());
    EXPECT_EQ(EditorText(), "9");
}

TEST_F(X11KeySourceTest, KeysHeldByAnotherProgramMakeInstallFail) {
    // Another client takes keypad 5 first, as a second copy of us would.
    Display* other = user->Dpy();
    const KeyCode kp5 = user->Code("KP5");
    XGrabKey(other, kp5, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeSync);
    XSync(other, False);

    EXPECT_FALSE(InstallRecorder([](int) { return true; }));
    EXPECT_FALSE(backend->Keys().IsInstalled());
    // Nothing of ours stays grabbed: the other program's keys still work for it,
    // and keypad 8 reaches the editor.
    user->Press("KP8");
    EXPECT_EQ(EditorText(), "8");

    XUngrabKey(other, kp5, 0, DefaultRootWindow(other));
    XSync(other, False);
    EXPECT_TRUE(InstallRecorder([](int) { return true; }));
}

TEST_F(X11KeySourceTest, GrabsFollowAKeymapChange) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    ASSERT_TRUE(session->SetLayouts("us,il"));
    Loop(200);
    user->Press("KP2");
    ASSERT_TRUE(LoopUntil([&] { return !Downs().empty(); }));
    EXPECT_EQ(Downs(), std::vector<int>{vk::Numpad2});
    EXPECT_EQ(EditorText(), "");
}

}  // namespace
}  // namespace nq::test
