// The key sink against a real editor: text typed through the layout's keys,
// CapsLock left to the editor, and our own keys never taken by our own grabs.
#include "support/backend_fixture.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A key with nothing on it, as KeyRecords shows it.
constexpr const char* kFreeKey = "free";

// Every key as XKB holds it: types, keysyms, actions and modifier details, so a
// key rewritten with anything less than all of it shows.
std::vector<std::string> KeyRecords(Display* dpy) {
    XkbDescPtr d = XkbGetMap(dpy, XkbAllMapComponentsMask, XkbUseCoreKbd);
    std::vector<std::string> keys;
    for (int code = 0; d && code <= d->max_key_code; ++code) {
        if (code < d->min_key_code) {
            keys.emplace_back();
            continue;
        }
        const XkbSymMapRec& map = d->map->key_sym_map[code];
        const bool free = XkbKeyNumGroups(d, code) == 0 && !XkbKeyHasActions(d, code) &&
                          d->server->c_explicit[code] == 0 && d->map->modmap[code] == 0 &&
                          d->server->vmodmap[code] == 0 && d->server->behaviors[code].type == 0;
        if (free) {
            keys.emplace_back(kFreeKey);
            continue;
        }
        std::string key = std::to_string(map.group_info) + "/" + std::to_string(map.width);
        for (int g = 0; g < XkbKeyNumGroups(d, code); ++g) {
            key += " t" + std::to_string(map.kt_index[g]);
        }
        for (int i = 0; i < XkbKeyNumSyms(d, code); ++i) {
            key += " " + std::to_string(XkbKeySymsPtr(d, code)[i]);
        }
        for (int i = 0; XkbKeyHasActions(d, code) && i < XkbKeyNumActions(d, code); ++i) {
            key += " a" + std::to_string(XkbKeyActionsPtr(d, code)[i].type);
        }
        key += " e" + std::to_string(d->server->c_explicit[code]) + " m" +
               std::to_string(d->map->modmap[code]) + " v" +
               std::to_string(d->server->vmodmap[code]) + " b" +
               std::to_string(d->server->behaviors[code].type);
        keys.push_back(key);
    }
    XkbFreeKeyboard(d, XkbAllComponentsMask, True);
    return keys;
}

TEST_F(X11KeySinkTest, TypesTextThroughTheLayoutsKeys) {
    TypeText(U"Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
    EXPECT_EQ(EditorText(), "Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
}

// Every mark the keypad types, under every English layout the program accepts, comes out
// as itself: on its key where the layout has one with at most Shift, else on a spare key
// bound to it (a dead key's mark in us(intl), the key beside Enter in gb). Typed as the
// core types a mark (KeystrokeOutput::TypeMark).
TEST_F(X11KeySinkTest, EveryMarkComesOutUnderEveryEnglishLayout) {
    const std::u32string marks = U".,?;:!@#$%^&*()-+~'`/\\|<>{}[]_=\"";
    const struct {
        const char* layout;
        const char* variant;
    } layouts[] = {
        {"us", ""}, {"us", "intl"}, {"us", "altgr-intl"}, {"us", "dvorak"},
        {"gb", ""}, {"ie", ""},     {"ca", "eng"},        {"au", ""},
        {"za", ""}, {"in", "eng"},  {"nz", ""},
    };
    KeySink& sink = backend->Sink();
    std::string expected;
    for (const auto& l : layouts) {
        const std::string name =
            std::string(l.layout) + (*l.variant ? std::string("(") + l.variant + ")" : "");
        if (!std::filesystem::exists(std::filesystem::path("/usr/share/X11/xkb/symbols") /
                                     l.layout)) {
            std::cout << "[ NOTE     ] the keyboard data has no layout " << name << '\n';
            continue;  // not in every version of the keyboard data (nz)
        }
        std::vector<std::string> argv{"setxkbmap", "-layout", l.layout};
        if (*l.variant) {
            argv.insert(argv.end(), {"-variant", l.variant});
        }
        ASSERT_EQ(session->Run(argv).status, 0) << name;
        Loop(300);  // the keymap read again, spare keys bound, the editor told
        std::string missing;
        for (const char32_t c : marks) {
            const int key = sink.VkKeyScan(c);
            if (key >= 0 && (key >> 8) == 0) {
                sink.SendKey(key, 0);
                sink.SendKey(key, vk::KeyUpFlag);
            } else if (key >= 0 && (key >> 8) == vk::ShiftBit) {
                sink.SendKey(vk::Shift, 0);
                sink.SendKey(key & 0xff, 0);
                sink.SendKey(key & 0xff, vk::KeyUpFlag);
                sink.SendKey(vk::Shift, vk::KeyUpFlag);
            } else if (!sink.TypeCharacter(c)) {
                missing += static_cast<char>(c);
            }
        }
        EXPECT_EQ(missing, "") << "no way to type these under " << name;
        expected += std::string(marks.begin(), marks.end());
        const std::string text = EditorText();
        EXPECT_EQ(text, expected) << "under " << name;
        expected = text;  // the next layout is judged on its own marks
    }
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

// The keys whose records differ; each must be free on one side, or a key that is
// not ours was changed.
std::vector<int> KeysChanged(const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
    std::vector<int> codes;
    for (size_t code = 0; code < before.size() && code < after.size(); ++code) {
        if (before[code] != after[code]) {
            EXPECT_TRUE(before[code] == kFreeKey || after[code] == kFreeKey)
                << "key " << code << " is not ours: " << before[code] << " became " << after[code];
            codes.push_back(static_cast<int>(code));
        }
    }
    return codes;
}

// Chromium reads its copy of the keymap again only when the server announces a new
// keyboard: without that announcement, one started before us ignores our Backspace.
// Xlib fetches a keymap change only when its client next looks a key up, and drops
// a change announced while it fetches an earlier one: LibreOffice's own toolkit
// then never saw our BackSpace when its binding was announced after our Space's.
// So each announcement of a keymap change of ours (one for each keyboard device)
// covers all of our keys, and every key that is not ours stays exactly as it was.
TEST_F(X11KeySinkTest, SpareKeysAreAnnouncedInOneChangeAndAsANewKeyboardWhenBoundAndWhenGone) {
    const std::unique_ptr<Display, int (*)(Display*)> client(
        XOpenDisplay(session->Display().c_str()), XCloseDisplay);
    ASSERT_TRUE(client);
    int opcode = 0;
    int xkbEvent = 0;
    int xkbError = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(client.get(), &opcode, &xkbEvent, &xkbError, &major, &minor));
    const unsigned heardKinds = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(client.get(), XkbUseCoreKbd, heardKinds, heardKinds);
    XSync(client.get(), False);
    struct Heard {
        int newKeyboards = 0;
        std::vector<std::pair<int, int>> keymapChanges;  // the key range of each
    };
    auto heard = [&] {
        XSync(client.get(), False);
        Heard all;
        while (XPending(client.get()) > 0) {
            XEvent event;
            XNextEvent(client.get(), &event);
            if (event.type != xkbEvent) {
                continue;
            }
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            all.newKeyboards += xkb.any.xkb_type == XkbNewKeyboardNotify ? 1 : 0;
            if (xkb.any.xkb_type == XkbMapNotify && xkb.map.num_key_syms > 0) {
                all.keymapChanges.emplace_back(xkb.map.first_key_sym,
                                               xkb.map.first_key_sym + xkb.map.num_key_syms - 1);
            }
        }
        return all;
    };
    auto expectEachCovers = [](const std::vector<std::pair<int, int>>& ranges,
                               const std::vector<int>& codes) {
        EXPECT_FALSE(ranges.empty()) << "keys changed without a word";
        for (const auto& [first, last] : ranges) {
            const bool all = std::all_of(codes.begin(), codes.end(),
                                         [&](int code) { return code >= first && code <= last; });
            if (!all) {
                ADD_FAILURE() << "a change of keys " << first << ".." << last << " alone, of "
                              << ranges.size() << " changes";
                return;
            }
        }
    };

    const auto bound = KeyRecords(client.get());
    backend.reset();
    const Heard gone = heard();
    EXPECT_GT(gone.newKeyboards, 0) << "spare keys unbound without a word";
    const auto without = KeyRecords(client.get());
    const auto freed = KeysChanged(bound, without);
    EXPECT_EQ(freed.size(), 3u);  // Space, BackSpace, Return
    expectEachCovers(gone.keymapChanges, freed);

    std::string error;
    backend = x11::X11Backend::Open(&error);
    ASSERT_TRUE(backend) << error;
    Loop(300);  // we hear our own announcement too, and must not answer it
    const Heard back = heard();
    EXPECT_GT(back.newKeyboards, 0) << "spare keys bound without a word";
    const auto taken = KeysChanged(without, KeyRecords(client.get()));
    EXPECT_EQ(taken.size(), 3u);
    expectEachCovers(back.keymapChanges, taken);
    Loop(300);
    EXPECT_EQ(heard().newKeyboards, 0) << "announced again and again";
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
