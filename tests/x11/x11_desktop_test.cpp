// Windows, layouts and NumLock as the core sees them on a real X desktop.
#include "support/backend_fixture.h"

#include "platform/virtual_keys.h"

namespace nq::test {
namespace {

using X11DesktopTest = X11BackendTest;

TEST_F(X11DesktopTest, ForegroundIsTheEditorsClientWindowWithItsClass) {
    Desktop& desktop = backend->DesktopService();
    const WindowId window = desktop.ForegroundWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(desktop.WindowClassName(window), "FeatherPad");
    EXPECT_EQ(desktop.ForegroundWindow(), window);
    EXPECT_EQ(desktop.WindowClassName(0), "");
    // Asking about a window that does not exist raises an X error, and Xlib's default handler
    // would end the process; the call has to survive that and give an empty name.
    EXPECT_EQ(desktop.WindowClassName(0x7fffffff), "");  // gone: no error, no class
}

TEST_F(X11DesktopTest, LayoutIdAndNameFollowTheKeyboardGroup) {
    Desktop& desktop = backend->DesktopService();
    ASSERT_TRUE(session->SetLayouts("us,il"));
    Loop(100);
    // Layout ids count from 1 while XKB groups count from 0: group 0 is layout 1, and LockGroup(1)
    // below makes it layout 2.
    EXPECT_EQ(desktop.ForegroundLayout(), 1u);
    EXPECT_EQ(desktop.LayoutLanguageName(1), "English (US)");
    user->LockGroup(1);
    EXPECT_EQ(desktop.ForegroundLayout(), 2u);
    EXPECT_EQ(desktop.LayoutLanguageName(desktop.ForegroundLayout()), "Hebrew");
    // Two layouts are set, so id 3 is out of range and has no name.
    EXPECT_EQ(desktop.LayoutLanguageName(3), "");
    user->LockGroup(0);
    EXPECT_EQ(desktop.ForegroundLayout(), 1u);

    // A keymap replaced whole keeps the group number: the name tells the change.
    ASSERT_TRUE(session->SetLayouts("il"));
    Loop(100);
    EXPECT_EQ(desktop.ForegroundLayout(), 1u);
    EXPECT_EQ(desktop.LayoutLanguageName(desktop.ForegroundLayout()), "Hebrew");
    ASSERT_TRUE(session->SetLayouts("gb"));
    Loop(100);
    EXPECT_EQ(desktop.LayoutLanguageName(desktop.ForegroundLayout()), "English (UK)");
}

TEST_F(X11DesktopTest, NumLockIsReadAndSetWithoutAKeyEvent) {
    Desktop& desktop = backend->DesktopService();
    desktop.SetNumLockState(false);
    EXPECT_FALSE(desktop.IsNumLockOn());
    // The user's side asks the server over its own connection, so this checks the real lock and
    // not just what the backend believes.
    EXPECT_FALSE(user->NumLockOn());
    desktop.SetNumLockState(true);
    EXPECT_TRUE(desktop.IsNumLockOn());
    EXPECT_TRUE(user->NumLockOn());
}

TEST_F(X11DesktopTest, SwallowedNumLockPressKeepsTheLockAndPassedOneToggles) {
    Desktop& desktop = backend->DesktopService();
    bool swallow = true;
    // The hook captures swallow by reference, so the second half of the test changes its behaviour
    // without installing it again.
    ASSERT_TRUE(InstallRecorder([&](int) { return swallow; }));
    // Both states are tried, as a press that slipped through would turn the lock on from one and
    // off from the other.
    for (const bool on : {true, false}) {
        desktop.SetNumLockState(on);
        // Cleared for each round, so that the check below finds exactly the one press of this
        // round.
        seen.clear();
        user->Press("NMLK");
        ASSERT_TRUE(LoopUntil([&] { return !Downs().empty(); }));
        Loop(100);  // the release, which is where XKB would unlock
        EXPECT_EQ(Downs(), std::vector<int>{vk::NumLock});
        EXPECT_EQ(desktop.IsNumLockOn(), on) << "swallowed with NumLock " << on;
    }
    swallow = false;
    for (const bool on : {true, false}) {
        desktop.SetNumLockState(on);
        user->Press("NMLK");
        // Passed on, the press must flip the lock: set on it ends off, set off it ends on.
        EXPECT_TRUE(LoopUntil([&] { return desktop.IsNumLockOn() != on; }))
            << "passed on with NumLock " << on;
    }
}

TEST_F(X11DesktopTest, HotKeyThatSwallowsNumLockAndTurnsItOnLeavesItOn) {
    // What the program does when NumLock cycles into a mode that wants it on:
    // press NumLock itself, set the lock on, and swallow the user's press.
    Desktop& desktop = backend->DesktopService();
    KeySink& sink = backend->Sink();
    int presses = 0;
    ASSERT_TRUE(backend->Keys().Install([&](const KeyEvent& e) {
        // Releases and other keys go on to the application and are not counted.
        if (!e.down || e.vk != vk::NumLock) {
            return false;
        }
        ++presses;
        // The release goes first because the user's NumLock is down at this moment; the press
        // after it is then a new one.
        sink.SendKey(vk::NumLock, vk::ExtendedKey | vk::KeyUpFlag);
        sink.SendKey(vk::NumLock, vk::ExtendedKey);
        // Comes after the key pair, so the lock ends on whatever those keys did to it.
        desktop.SetNumLockState(true);
        return true;
    }));
    for (const bool on : {true, false}) {
        desktop.SetNumLockState(on);
        presses = 0;
        user->Press("NMLK");
        ASSERT_TRUE(LoopUntil([&] { return presses == 1; }));
        // Leaves time for the user's release and for any echo of the keys sent from the hook,
        // either of which could still spoil the lock or the count.
        Loop(100);
        EXPECT_TRUE(desktop.IsNumLockOn()) << "from NumLock " << on;
        EXPECT_EQ(presses, 1) << "our own NumLock press came back";
    }
}

}  // namespace
}  // namespace nq::test
