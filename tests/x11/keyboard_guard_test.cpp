// The keyboard guard on its own: a program that pressed keys, bound a spare key and
// locked NumLock, then was killed.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/x11/x11_keyboard_guard.h"
#include "platform/x11/x11_keymap_write.h"
#include "support/fake_user.h"
#include "support/keyboard_state.h"
#include "support/x_session.h"

namespace nq::test {
namespace {

// The highest key with no keysym, as the program takes one.
KeyCode EmptyKey(Display* dpy) {
    int min = 0;
    int max = 0;
    XDisplayKeycodes(dpy, &min, &max);
    // Only the unshifted keysym of the first group is looked at. A return of 0 means no key was
    // free; X keycodes start at 8, so 0 can't be mistaken for a real one.
    for (int code = max; code >= min; --code) {
        if (XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(code), 0, 0) == NoSymbol) {
            return static_cast<KeyCode>(code);
        }
    }
    return 0;
}

TEST(KeyboardGuardTest, UndoesWhatAKilledProgramLeftWithinASecond) {
    std::string why;
    const auto session = XSession::Start(&why);
    if (!session) {
        GTEST_SKIP() << why;
    }
    FakeUser user(session->Display());
    ASSERT_TRUE(user.Ok());
    user.SetNumLock(false);
    const KeyboardState userHad = KeyboardState::Read(user.Dpy());

    const KeyCode shift = user.Code("LFSH");
    const KeyCode a = user.Code("AC01");
    const KeyCode b = user.Code("AC02");
    const KeyCode spare = EmptyKey(user.Dpy());
    ASSERT_NE(spare, 0);
    // The pipes set the order: the child writes to ready once its keys, binding and lock are in
    // place, then blocks on go until the parent has read that state.
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    // The child inherits the socket behind user's connection, and requests from both processes
    // would mix on it, so the child uses only the display it opens itself.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program: its own connection and guard; it dies without any clean-up.
        Display* program = XOpenDisplay(session->Display().c_str());
        if (program == nullptr) {
            _exit(1);
        }
        const Window marker =
            XCreateSimpleWindow(program, DefaultRootWindow(program), 0, 0, 1, 1, 0, 0, 0);
        x11::KeyboardGuard guard(session->Display(), marker, false, NUMQUILL_KEYBOARD_GUARD);
        // Each press and binding is announced to the guard before it is made, so there is no
        // moment when a key is down or bound without the guard having been told.
        guard.Pressing(shift);
        guard.Pressing(a);
        guard.Binding(spare, XK_space);
        XTestFakeKeyEvent(program, shift, True, 0);
        XTestFakeKeyEvent(program, a, True, 0);
        x11::WriteKeys(program, {{spare, XK_space}});
        const unsigned numLock = XkbKeysymToModifiers(program, XK_Num_Lock);
        XkbLockModifiers(program, XkbUseCoreKbd, numLock, numLock);
        // Waits until the server has handled the requests; otherwise the parent, reading over
        // another connection, could look too early.
        XSync(program, False);
        char byte = guard.Running() ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        (void)!read(go[0], &byte, 1);
        // A press the server holds back when the program dies: it must not
        // come down after the guard has looked.
        guard.Pressing(b);
        XTestFakeKeyEvent(program, b, True, 100);
        // SIGKILL discards whatever Xlib still buffers, so the delayed press must be flushed to
        // the server first.
        XFlush(program);
        kill(getpid(), SIGKILL);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 1) << "the guard did not start";
    const KeyboardState meanwhile = KeyboardState::Read(user.Dpy());
    // The codes are expected in ascending order, hence min before max. b is missing because it is
    // pressed only after the go byte.
    EXPECT_EQ(meanwhile.down, (std::vector<int>{std::min(a, shift), std::max(a, shift)}));
    EXPECT_EQ(meanwhile.heldMods, static_cast<unsigned>(ShiftMask));
    EXPECT_TRUE(meanwhile.numLock);
    // Shows that the spare key really was bound; without a changed keymap, the comparison at the
    // end would prove nothing about restoring it.
    EXPECT_NE(meanwhile.keymap, userHad.keymap);
    (void)!write(go[1], &byte, 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended SIGKILL from the _exit(1) of a child that got no display.
    EXPECT_TRUE(WIFSIGNALED(status));

    const auto died = std::chrono::steady_clock::now();
    std::string left;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = KeyboardState::Read(user.Dpy()).Differences(userHad);
    } while (!left.empty() && std::chrono::steady_clock::now() - died < std::chrono::seconds(1));
    EXPECT_EQ(left, "");
}

}  // namespace
}  // namespace nq::test
