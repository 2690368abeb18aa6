// The key sink against a real editor: text typed through the layout's keys,
// CapsLock left to the editor, and our own keys never taken by our own grabs.
#include "support/backend_fixture.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <string>

#include "platform/virtual_keys.h"

namespace nq::test {
namespace {

using X11KeySinkTest = X11BackendTest;

// The key codes whose only keysym is sym, as any client sees the keymap.
std::vector<int> CodesTyping(Display* dpy, KeySym sym) {
    XSync(dpy, False);
    int min = 0;
    int max = 0;
    XDisplayKeycodes(dpy, &min, &max);
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &perCode);
    std::vector<int> codes;
    for (int code = min; code <= max; ++code) {
        bool only = false;
        for (int i = 0; i < perCode; ++i) {
            const KeySym s = syms[(code - min) * perCode + i];
            if (s == sym) {
                only = true;
            } else if (s != NoSymbol) {
                only = false;
                break;
            }
        }
        if (only) {
            codes.push_back(code);
        }
    }
    XFree(syms);
    return codes;
}

TEST_F(X11KeySinkTest, TypesTextThroughTheLayoutsKeys) {
    TypeText(U"Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
    EXPECT_EQ(EditorText(), "Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
}

TEST_F(X11KeySinkTest, LookupGivesKeyAndShiftLikeTheWindowsCall) {
    KeySink& sink = backend->Sink();
    EXPECT_EQ(sink.VkKeyScan(U'a'), 'A');
    EXPECT_EQ(sink.VkKeyScan(U'A'), (vk::ShiftBit << 8) | 'A');
    EXPECT_EQ(sink.VkKeyScan(U'1'), '1');
    EXPECT_EQ(sink.VkKeyScan(U'!'), (vk::ShiftBit << 8) | '1');
    EXPECT_EQ(sink.VkKeyScan(U' '), vk::Space);
    EXPECT_EQ(sink.VkKeyScan(U'.'), 190);
    EXPECT_EQ(sink.VkKeyScan(U'?'), (vk::ShiftBit << 8) | 191);
    EXPECT_EQ(sink.VkKeyScan(U'\u05d0'), -1);  // no Hebrew key in a US layout
}

TEST_F(X11KeySinkTest, CapsLockIsAppliedByTheEditorAsToTypedKeys) {
    user->SetCapsLock(true);
    TypeText(U"abC");
    user->SetCapsLock(false);
    EXPECT_EQ(EditorText(), "ABc");
}

TEST_F(X11KeySinkTest, OwnSpaceBackspaceAndEnterAreNeverCaptured) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    backend->Keys().SetTypingKeysWanted(true);
    TypeText(U"a b\b");
    KeySink& sink = backend->Sink();
    for (const int key : {vk::Return, vk::Back, vk::Return}) {
        sink.SendKey(key, 0);
        sink.SendKey(key, vk::KeyUpFlag);
    }
    TypeText(U"c\nd");
    Loop(200);
    EXPECT_TRUE(seen.empty()) << seen.size() << " of our own key events came back";
    EXPECT_EQ(EditorText(), "a \nc\nd");
}

TEST_F(X11KeySinkTest, OwnKeysAndUserKeysInterleavedAtSpeed) {
    // The user's keypad presses arrive while we type: theirs are taken, ours pass.
    ASSERT_TRUE(InstallRecorder([](int vk) { return vk != vk::Space; }));
    backend->Keys().SetTypingKeysWanted(true);
    for (int i = 0; i < 100; ++i) {
        user->Press("KP5");
        user->Press("SPCE");
        TypeText(U"x ");
    }
    // Each of the user's presses freezes the keyboard until we answer, and a
    // press left unseen in Xlib's queue would keep it frozen for good.
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 200; }, 10000)) << Downs().size();
    Loop(200);
    // The user's Spaces were seen and passed on: where they land among ours is
    // up to the timing, so only their number is checked.
    const std::string text = EditorText();
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 100);
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 200);
    const auto downs = Downs();
    EXPECT_EQ(std::count(downs.begin(), downs.end(), vk::Numpad5), 100);
}

TEST_F(X11KeySinkTest, TheUsersKeypadKeysStayOursWhileWeHoldShift) {
    // A keypad key pressed with Shift down is a selecting arrow that our grabs leave
    // to the window: while we type a capital, the user's keypad presses must not
    // escape with our Shift.
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    KeySink& sink = backend->Sink();
    sink.SendKey(vk::Shift, 0);  // goes down only with its key
    user->Press("KP5");
    user->Sync();
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 1; })) << "escaped before our key";
    sink.SendKey('A', 0);  // and while it is down, the keys are taken with it
    user->Press("KP6");
    user->Sync();
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 2; })) << "escaped with our Shift";
    sink.SendKey('A', vk::KeyUpFlag);
    sink.SendKey(vk::Shift, vk::KeyUpFlag);
    // A Shift that modified nothing never goes down.
    sink.SendKey(vk::Shift, 0);
    sink.SendKey(vk::Shift, vk::KeyUpFlag);
    // The user's own Shift with a keypad key is the application's, as before.
    user->Down("LFSH");
    user->Press("KP5");
    user->Up("LFSH");
    TypeText(U"b");
    EXPECT_EQ(Downs(), (std::vector<int>{vk::Numpad5, vk::Numpad6}));
    EXPECT_EQ(EditorText(), "Ab");
}

TEST_F(X11KeySinkTest, SpareKeysGoAwayWithUsAndOnesLeftByAKilledRunAreUsedAgain) {
    Display* dpy = user->Dpy();
    const auto withBackend = CodesTyping(dpy, XK_space);
    ASSERT_EQ(withBackend.size(), 2u);  // the Space key and our spare one
    backend.reset();
    const auto without = CodesTyping(dpy, XK_space);
    ASSERT_EQ(without.size(), 1u);

    // A run that was killed left its spare key bound: the next one takes it again.
    const int leftOver = withBackend.back();
    KeySym space = XK_space;
    XChangeKeyboardMapping(dpy, leftOver, 1, &space, 1);
    std::string error;
    backend = x11::X11Backend::Open(&error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(CodesTyping(dpy, XK_space), withBackend);
    TypeText(U"a b");
    EXPECT_EQ(EditorText(), "a b");
}

// Chromium reads its copy of the keymap again only when the server announces a new
// keyboard: without that announcement, one started before us ignores our Backspace.
TEST_F(X11KeySinkTest, SpareKeysAreAnnouncedAsANewKeyboardWhenBoundAndWhenGone) {
    const std::unique_ptr<Display, int (*)(Display*)> client(
        XOpenDisplay(session->Display().c_str()), XCloseDisplay);
    ASSERT_TRUE(client);
    int opcode = 0;
    int xkbEvent = 0;
    int xkbError = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(client.get(), &opcode, &xkbEvent, &xkbError, &major, &minor));
    XkbSelectEvents(client.get(), XkbUseCoreKbd, XkbNewKeyboardNotifyMask,
                    XkbNewKeyboardNotifyMask);
    XSync(client.get(), False);
    auto announcements = [&] {
        XSync(client.get(), False);
        int count = 0;
        while (XPending(client.get()) > 0) {
            XEvent event;
            XNextEvent(client.get(), &event);
            const auto& any = reinterpret_cast<const XkbAnyEvent&>(event);
            count += event.type == xkbEvent && any.xkb_type == XkbNewKeyboardNotify ? 1 : 0;
        }
        return count;
    };

    backend.reset();
    EXPECT_GT(announcements(), 0) << "spare keys unbound without a word";
    std::string error;
    backend = x11::X11Backend::Open(&error);
    ASSERT_TRUE(backend) << error;
    Loop(300);  // we hear our own announcement too, and must not answer it
    EXPECT_GT(announcements(), 0) << "spare keys bound without a word";
    Loop(300);
    EXPECT_EQ(announcements(), 0) << "announced again and again";
}

TEST_F(X11KeySinkTest, NumLockKeyTogglesTheLockWithoutAKeyAnyoneCouldTake) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    KeySink& sink = backend->Sink();
    ASSERT_TRUE(user->NumLockOn());
    sink.SendKey(vk::NumLock, vk::ExtendedKey);
    sink.SendKey(vk::NumLock, vk::ExtendedKey | vk::KeyUpFlag);
    Loop(50);
    EXPECT_FALSE(user->NumLockOn());
    sink.SendKey(vk::NumLock, vk::ExtendedKey);
    sink.SendKey(vk::NumLock, vk::ExtendedKey | vk::KeyUpFlag);
    Loop(50);
    EXPECT_TRUE(user->NumLockOn());
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace nq::test
