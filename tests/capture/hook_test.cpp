// The hook's classification of key-downs, row by row of its table, on the
// simulated desktop: what is queued, what is swallowed and what reaches the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using test::SimCore;

struct HookCase {
    const char* name;
    int mode;
    int key;
    bool busy;
    bool swallowed;
    int queued;  // the code put in the queue, -1 for none
};

class HookTable : public testing::TestWithParam<HookCase> {};

TEST_P(HookTable, ClassifiesKeyDown) {
    const HookCase& c = GetParam();
    SimCore sim(c.mode);
    sim.parts.state.busy = c.busy;
    const bool swallowed = sim.parts.hook.HookProc({c.key, true, false, false});
    EXPECT_EQ(swallowed, c.swallowed);
    EXPECT_EQ(sim.parts.buffer.PeekKey(), c.queued);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HookTable,
    testing::Values(
        HookCase{"pad0_multitap", kMultiTap, vk::Numpad0, false, true, 96},
        HookCase{"pad9_singletap", kSingleTap, vk::Numpad9, false, true, 105},
        HookCase{"divide_singletap_plus", kSingleTapPlus, vk::Divide, false, true, 111},
        HookCase{"pad_key_queued_while_busy", kSingleTap, vk::Numpad5, true, true, 101},
        // With no word under way the typing keys do what they do by themselves;
        // while the program types, the user's wait their turn.
        HookCase{"enter_left_to_the_application", kMultiTap, vk::Return, false, false, -1},
        HookCase{"user_enter_waits_while_busy", kMultiTap, vk::Return, true, true, 13},
        HookCase{"space_left_to_the_application", kSingleTap, vk::Space, false, false, -1},
        HookCase{"user_space_waits_while_busy", kSingleTap, vk::Space, true, true, 96},
        HookCase{"backspace_left_to_the_application", kSingleTapPlus, vk::Back, false, false, -1},
        HookCase{"user_backspace_waits_while_busy", kSingleTapPlus, vk::Back, true, true, 109},
        HookCase{"separator_never", kMultiTap, vk::Separator, false, false, -1},
        HookCase{"letter_passes", kMultiTap, vk::KeyA, false, false, -1},
        HookCase{"numbers_pad_passes", kNumbers, vk::Numpad4, false, false, -1},
        HookCase{"off_space_passes", kOff, vk::Space, false, false, -1},
        HookCase{"f1_elsewhere_passes", kSingleTap, vk::F1, false, false, -1},
        HookCase{"numlock_while_busy", kSingleTap, vk::NumLock, true, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hook, TypingKeysAreTakenForAWordUnderWayAndOwnKeysPass) {
    SimCore sim(kMultiTap);
    sim.PressKeys({vk::Numpad8});  // "a" pending, selected
    sim.desktop.UserKeyDown(vk::Space);
    EXPECT_EQ(sim.parts.buffer.PeekKey(), 96) << "a Space would type over the pending letter";
    sim.desktop.UserKeyUp(vk::Space);
    sim.Run(200);
    EXPECT_EQ(sim.Field(), "a |");

    sim.parts.state.busy = true;  // as inside the pump
    sim.parts.output.KeyPress(vk::Space, 0);
    EXPECT_EQ(sim.Field(), "a  |") << "the program's own Space reaches the editor";
    EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty());
}

// A key held down repeats: its auto-repeats still waiting go when it is let go, but
// no key the user pressed is ever dropped.
TEST(Hook, AKeyUpDropsOnlyTheAutoRepeatsOfItsKey) {
    SimCore sim(kMultiTap);
    sim.desktop.UserKeyDown(vk::Numpad8);
    sim.desktop.UserKeyDown(vk::Numpad8);  // auto-repeat
    sim.desktop.UserKeyDown(vk::Numpad5);  // another key while it is held
    sim.desktop.UserKeyDown(vk::Numpad8);  // auto-repeat goes on
    EXPECT_EQ(sim.parts.buffer.KeyCount(), 4);
    sim.desktop.UserKeyUp(vk::Numpad8);
    EXPECT_EQ(sim.parts.buffer.KeyCount(), 2) << "the first press of 8 and the 5 stay";
    EXPECT_EQ(sim.parts.buffer.GetKey(), vk::Numpad8);
    EXPECT_EQ(sim.parts.buffer.GetKey(), vk::Numpad5);

    for (int key : {vk::Numpad8, vk::Numpad9, vk::Numpad8, vk::Numpad4}) {
        sim.desktop.UserPress(key);
    }
    EXPECT_EQ(sim.parts.buffer.KeyCount(), 4) << "distinct presses are never lost";
}

// Held on the main keyboard, Backspace and Space repeat at the keyboard's rate as in
// any application: the first press ends the word under way through the engine, the
// repeats are the application's own.
TEST(Hook, HeldBackspaceRepeatsInTheApplication) {
    const struct {
        int mode;
        std::vector<int> word;
        const char* expected;
    } cases[] = {{kMultiTap, {vk::Numpad8}, "one|"}, {kSingleTap, {}, "on|"}};
    for (const auto& c : cases) {
        SimCore sim(c.mode);
        sim.desktop.Field().Set("one two");
        sim.PressKeys(c.word);
        sim.desktop.UserKeyDown(vk::Back);
        for (int i = 0; i < 4; ++i) {
            sim.Run(30);
            sim.desktop.UserKeyDown(vk::Back);
        }
        sim.desktop.UserKeyUp(vk::Back);
        sim.Run(300);
        EXPECT_EQ(sim.Field(), c.expected) << "five Backspaces in mode " << c.mode;
    }
}

// On some desktops a held key stops repeating once the program sends a key: the
// program then repeats it itself at the keyboard's rate until it is let go.
TEST(Hook, AHeldKeyWhoseRepeatsStoppedIsRepeatedUntilLetGo) {
    SimCore sim(kMultiTap);
    sim.desktop.Field().Set("one two three");
    sim.desktop.UserKeyDown(vk::Back);  // no repeats come from the keyboard
    sim.Run(500 + 60 + 4 * 33 + 10);
    EXPECT_EQ(sim.Field(), "one two|") << "the press, then a repeat every 33 ms after 500 ms";
    sim.desktop.UserKeyUp(vk::Back);
    sim.Run(500);
    EXPECT_EQ(sim.Field(), "one two|");

    sim.desktop.UserKeyDown(vk::Numpad8);
    sim.Run(500 + 60 + 2);
    sim.desktop.UserKeyUp(vk::Numpad8);
    sim.Run(2000);
    EXPECT_EQ(sim.Field(), "one twob|") << "pad keys repeat too, and stop on release";
}

// Pad keys typed faster than the pump types them wait their turn: none is lost.
TEST(Hook, PadKeysFasterThanThePumpAreAllTyped) {
    SimCore sim(kMultiTap);
    const std::vector<int> keys = {vk::Numpad4, vk::Numpad9, vk::Numpad5, vk::Numpad6,
                                   vk::Numpad0, vk::Numpad3, vk::Numpad6, vk::Numpad1};
    for (int key : keys) {
        sim.desktop.UserKeyDown(key);
        sim.Run(20);
        sim.desktop.UserKeyUp(key);
        sim.Run(30);
    }
    sim.Run(2500);
    EXPECT_EQ(sim.desktop.Field().Text(), "gdjm wmp");
}

// Typing fast on the main keyboard keeps its order: Space is the application's own
// when no word is under way.
TEST(Hook, FastTypingOnTheMainKeyboardKeepsItsOrder) {
    for (int mode : {kMultiTap, kSingleTap, kSingleTapPlus}) {
        SimCore sim(mode);
        for (char c : std::string("the quick brown fox")) {
            sim.desktop.UserPress(c == ' ' ? vk::Space : c - 'a' + 'A');
            sim.Run(10);
        }
        sim.Run(300);
        EXPECT_EQ(sim.desktop.Field().Text(), "the quick brown fox") << mode;
    }
}

TEST(Hook, AltWithPadKeysIsNeverCaptured) {
    SimCore sim(kMultiTap);
    EXPECT_FALSE(sim.parts.hook.HookProc({vk::Numpad6, true, true, false}));
    EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty());
}

// In a window of the program's own (the Words window's search, a dialog) the pad stays
// a numeric pad: nothing is typed there, so no Space of a word presses a button of it.
TEST(Hook, PadKeysPassInTheProgramsOwnWindows) {
    for (int mode : {kMultiTap, kSingleTap, kSingleTapPlus}) {
        SimCore sim(mode);
        const WindowId words = sim.desktop.AddWindow("NumquillWords");
        sim.desktop.Win(words).own = true;
        sim.desktop.Focus(words);
        for (int key : {vk::Numpad5, vk::Numpad0, vk::Multiply, vk::Add}) {
            EXPECT_FALSE(sim.parts.hook.HookProc({key, true, false, false})) << mode << ' ' << key;
        }
        EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty());
        sim.desktop.Focus(sim.editor);
        EXPECT_TRUE(sim.parts.hook.HookProc({vk::Numpad5, true, false, false}))
            << "back in the editor the pad types again";
    }
}

TEST(Hook, F1OverTheKeypadWindowOpensHelpOutsideTheHook) {
    SimCore sim(kOff);
    sim.desktop.Focus(SimCore::kKeypadWindow);
    EXPECT_TRUE(sim.parts.hook.HookProc({vk::F1, true, false, false}));
    EXPECT_TRUE(sim.view.helpShown.empty());  // not from inside the hook
    sim.Run(5);
    ASSERT_EQ(sim.view.helpShown.size(), 1u);
    EXPECT_FALSE(sim.view.helpShown[0]);
}

// The keys of the keypad window, clicked: each types as its pad key would, into the
// window in front, and the click itself (seen by the desktop as any click) is not taken
// for a click into that window, so the word under way goes on.
TEST(Hook, ClickedKeypadKeysTypeAsThePadKeysWould) {
    struct Case {
        int mode;
        std::vector<int> keys;
        std::string field;
    };
    const Case cases[] = {
        // The second 4 cycles the pending g: the click before it ended nothing.
        {kMultiTap, {vk::Numpad4, vk::Numpad4, vk::Numpad0}, "h |"},
        {kMultiTap, {vk::Numpad8, vk::Numpad8, vk::Numpad8}, "[|c]"},
        {kNumbers, {vk::Numpad4, vk::Numpad2}, "42|"},
    };
    for (const Case& c : cases) {
        SimCore sim(c.mode);
        sim.desktop.numLockOn = true;
        sim.view.pointerOver = true;
        for (const int key : c.keys) {
            sim.desktop.UserButton();
            sim.core.ClickPadKey(key);
            sim.Run(150);
        }
        sim.Run(300);
        EXPECT_EQ(sim.Field(), c.field) << c.mode;
        EXPECT_EQ(sim.parts.state.foreignInputs, 0u) << c.mode;
    }
    // A click elsewhere still ends the word.
    SimCore sim(kSingleTap);
    sim.desktop.UserButton();
    EXPECT_EQ(sim.parts.state.foreignInputs, 1u);
}

TEST(Hook, F1WithThePointerOverTheKeypadWindowOpensHelp) {
    SimCore sim(kMultiTap);
    sim.view.pointerOver = true;
    EXPECT_TRUE(sim.parts.hook.HookProc({vk::F1, true, false, false}));
    sim.Run(5);
    EXPECT_EQ(sim.view.helpShown.size(), 1u);
}

TEST(Hook, F12RemovesTheHookAndAsksForExitInAnyMode) {
    for (int mode : {kMultiTap, kNumbers, kOff}) {
        SimCore sim(mode);
        sim.desktop.numLockOn = true;
        sim.desktop.UserPress(vk::F12);
        EXPECT_TRUE(sim.view.exitRequested);
        EXPECT_FALSE(sim.parts.hook.IsInstalled());
        EXPECT_FALSE(sim.desktop.IsInstalled());
        EXPECT_FALSE(sim.desktop.numLockOn) << "the program leaves NumLock off";
        EXPECT_FALSE(sim.parts.hook.RemoveHook());
    }
}

TEST(Hook, EveryKeyDownStopsThePumpAndCommitTimers) {
    SimCore sim(kMultiTap);
    sim.Press(vk::Numpad8);  // a pending MultiTap character arms its commit
    sim.Run(10);
    ASSERT_TRUE(sim.parts.multiTap.IsCommitArmed());
    sim.desktop.UserPress(vk::KeyA);
    EXPECT_FALSE(sim.parts.multiTap.IsCommitArmed());
}

// Any key-down stops the pump's timer; a key queued just before must still be typed.
TEST(Hook, AnotherKeyRightAfterAPadKeyDoesNotStrandIt) {
    SimCore sim(kMultiTap);
    sim.desktop.UserPress(vk::Numpad8);
    sim.desktop.UserKeyDown(vk::Left);  // within the millisecond before the pump runs
    sim.Run(200);
    EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty());
    EXPECT_EQ(sim.desktop.Field().Text(), "a");

    sim.desktop.UserPress(vk::Numpad9);
    sim.desktop.UserPress(vk::NumLock);  // a hot key, swallowed, cycles to SingleTap
    sim.Run(200);
    EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty()) << "the waiting key went to the new mode";
}

TEST(Hook, InstallsOnceAndBuildsTheTables) {
    SimCore sim(kSingleTap);
    EXPECT_TRUE(sim.parts.tables.built);
    EXPECT_TRUE(sim.parts.hook.InstallHook(0));
    EXPECT_TRUE(sim.parts.hook.RemoveHook());
    EXPECT_FALSE(sim.parts.hook.RemoveHook());
}

TEST(Hook, StartupTurnsNumLockOnUnlessOff) {
    for (int mode = 0; mode < 5; ++mode) {
        SimCore sim(mode);
        EXPECT_EQ(sim.desktop.numLockOn, mode != kOff) << mode;
        EXPECT_EQ(sim.parts.modes.savedMode, mode);
    }
}

TEST(Hook, FailedInstallCapturesNothingButTheProgramRuns) {
    test::SimCore sim(kOff);
    sim.parts.hook.RemoveHook();
    sim.desktop.installFails = true;
    EXPECT_FALSE(sim.parts.hook.InstallHook(0));
    EXPECT_FALSE(sim.parts.hook.IsInstalled());
    EXPECT_TRUE(sim.parts.tables.built);
}

}  // namespace
}  // namespace nq
