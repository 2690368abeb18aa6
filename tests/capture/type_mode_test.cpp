// The typing modes, the NumLock key's cycle and the keyboard-layout watch.
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using sim::SimDesktop;
using test::SimCore;

TEST(TypeMode, EachModeSetsCaptionTicksAndTray) {
    SimCore sim(kMultiTap);
    int resets = 0;
    // Set after the constructor has put the start mode in force, so only the calls below are
    // counted: five from the loop and a sixth for the repeated Off.
    sim.parts.modes.SetResetPrediction([&] { ++resets; });
    const char* names[] = {"MultiTap", "SingleTap", "SingleTap+", "Numbers", "Off"};
    for (int mode = 0; mode < 5; ++mode) {
        sim.parts.modes.SetTypeMode(mode);
        EXPECT_EQ(sim.parts.modes.GetTypeMode(), mode);
        EXPECT_EQ(sim.view.caption, names[mode]);
        EXPECT_EQ(sim.view.tickedMode, mode);
        EXPECT_EQ(sim.view.trayMode, mode);
        // True for modes 0 to 2, the three that type words, and false for Numbers (3) and Off (4).
        EXPECT_EQ(sim.desktop.typingKeysWanted, mode <= kSingleTapPlus);
    }
    EXPECT_EQ(resets, 5);
    sim.parts.modes.SetTypeMode(kOff);
    EXPECT_EQ(resets, 6) << "setting the same mode again runs every step again";
}

TEST(TypeMode, NextModeWrapsFromOffToMultiTap) {
    SimCore sim(kOff);
    // kNextMode is a request and not a mode: it moves one step on from the mode in force, so Off
    // (4) wraps to MultiTap (0), and SingleTap+ (2) below goes to Numbers (3).
    sim.parts.modes.SetTypeMode(kNextMode);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kMultiTap);
    sim.parts.modes.SetTypeMode(kSingleTapPlus);
    sim.parts.modes.SetTypeMode(kNextMode);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kNumbers);
}

TEST(TypeMode, OnlyOffCanBeSetOutsideAnEnglishLayout) {
    SimCore sim(kSingleTap);
    // The clock is not run after this, so the layout watch has no part in the result: SetTypeMode
    // itself must look at the layout and refuse.
    sim.desktop.Win(sim.editor).layout = SimDesktop::kHebrew;
    sim.parts.modes.SetTypeMode(kMultiTap);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTap);
    // A refused mode must leave the caption and the tray alone too, or they would show a mode that
    // is not in force.
    EXPECT_EQ(sim.view.caption, "SingleTap");
    EXPECT_EQ(sim.view.trayMode, kSingleTap);
    sim.parts.modes.SetTypeMode(kOff);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kOff);
}

TEST(TypeMode, SaveLastModeKeepsStartModeInStep) {
    Settings settings;
    settings.saveLastMode = 1;
    SimCore sim(kSingleTap, settings);
    sim.parts.modes.SetTypeMode(kNumbers);
    EXPECT_EQ(sim.settings.startMode, kNumbers);

    SimCore other(kSingleTap);
    other.parts.modes.SetTypeMode(kNumbers);
    // Without saveLastMode the mode changes but startMode keeps its 0.
    EXPECT_EQ(other.settings.startMode, 0);
}

TEST(TypeMode, NoSuchModeIsIgnored) {
    SimCore sim(kSingleTap);
    // Modes run from 0 to 4. A value outside them must change nothing, neither wrapping round nor
    // being cut to the nearest mode.
    sim.parts.modes.SetTypeMode(7);
    sim.parts.modes.SetTypeMode(-1);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTap);
}

// Every way into a mode from the tray turns NumLock on, as the NumLock key's cycle
// leaves it, and only once: the mode asked for is the mode in force.
TEST(TypeMode, AModeRequestedFromTheTrayTurnsNumLockOnUnlessItIsOff) {
    struct Case {
        int from;
        int request;
        int mode;
        bool numLock;
    };
    const Case cases[] = {
        {kOff, kNextMode, kMultiTap, true},   {kOff, kMultiTap, kMultiTap, true},
        {kOff, kSingleTap, kSingleTap, true}, {kOff, kSingleTapPlus, kSingleTapPlus, true},
        {kOff, kNumbers, kNumbers, true},     {kNumbers, kNextMode, kOff, false},
    };
    for (const Case& c : cases) {
        SimCore sim(c.from);
        // Starting in Numbers turns NumLock on, so it is put off by hand: a true afterwards can
        // then come only from RequestMode.
        sim.desktop.numLockOn = false;
        sim.parts.modes.RequestMode(c.request);
        EXPECT_EQ(sim.parts.modes.GetTypeMode(), c.mode) << c.from << " -> " << c.request;
        EXPECT_EQ(sim.desktop.numLockOn, c.numLock) << c.from << " -> " << c.request;
    }
    // Refused outside an English layout: NumLock is left alone too.
    SimCore hebrew(kOff);
    hebrew.desktop.Win(hebrew.editor).layout = SimDesktop::kHebrew;
    hebrew.parts.modes.RequestMode(kMultiTap);
    EXPECT_EQ(hebrew.parts.modes.GetTypeMode(), kOff);
    // Starting in Off had left NumLock off, and the refused request must not turn it on before
    // finding out that the mode cannot be set.
    EXPECT_FALSE(hebrew.desktop.numLockOn);
}

// Starting in Numbers with NumLock on, the NumLock key cycles Numbers, Off, MultiTap,
// SingleTap, SingleTap+, Numbers, and NumLock is off exactly while the mode is Off.
TEST(NumLockKey, CyclesTheModesAndLeavesNumLockOffOnlyInOff) {
    SimCore sim(kNumbers);
    ASSERT_TRUE(sim.desktop.numLockOn);
    const int expected[] = {kOff, kMultiTap, kSingleTap, kSingleTapPlus, kNumbers};
    for (int mode : expected) {
        // A full press through the simulated system, which would toggle NumLock by itself if the
        // hook let it through. Five presses visit each mode once and end in Numbers again.
        sim.desktop.UserPress(vk::NumLock);
        EXPECT_EQ(sim.parts.modes.GetTypeMode(), mode);
        EXPECT_EQ(sim.desktop.numLockOn, mode != kOff) << TypeModeSwitch::ModeName(mode);
        // A busy flag left set after the cycle would make the hook queue the user's Enter, Space
        // and Backspace instead of passing them on.
        EXPECT_FALSE(sim.parts.state.busy);
    }
}

TEST(NumLockKey, CycleRefusedOutsideEnglishLeavesOffAndPassesThePress) {
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).layout = SimDesktop::kHebrew;
    const bool before = sim.desktop.numLockOn;
    // False means the press is not swallowed. This calls the hook alone, so NumLock has not moved
    // yet and `before` still holds for the full press below.
    EXPECT_FALSE(sim.parts.hook.HookProc({vk::NumLock, true, false, false}));
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kOff);
    sim.desktop.UserPress(vk::NumLock);
    EXPECT_NE(sim.desktop.numLockOn, before) << "the system toggles NumLock as usual";
}

class LayoutWatch : public testing::Test {
  protected:
    // Changes the editor's layout and runs the clock for 100 ms, long enough for the watch to
    // notice. The watch must have ticked once before, or the new layout is only recorded.
    void SwitchTo(LayoutId layout) {
        sim.desktop.Win(sim.editor).layout = layout;
        sim.Run(100);
    }
    // Starting in SingleTap+ also makes it the savedMode, which is what the tests below expect to
    // come back.
    SimCore sim{kSingleTapPlus};
};

TEST_F(LayoutWatch, FirstTickOnlyRecords) {
    SimCore hebrew(kSingleTap);
    // Set after construction, so the program started as if in English. The first tick has no
    // earlier layout to compare with, so Hebrew counts as no change and the mode stays.
    hebrew.desktop.Win(hebrew.editor).layout = SimDesktop::kHebrew;
    hebrew.Run(500);
    EXPECT_EQ(hebrew.parts.modes.GetTypeMode(), kSingleTap);
    EXPECT_EQ(hebrew.parts.modes.lastLayout, SimDesktop::kHebrew);
}

TEST_F(LayoutWatch, HebrewTurnsTypingOffAndEnglishBringsItBack) {
    // Lets the first tick record English; without it the switch to Hebrew would be the first
    // layout seen and would turn nothing off.
    sim.Run(100);
    SwitchTo(SimDesktop::kHebrew);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kOff);
    EXPECT_EQ(sim.parts.modes.savedMode, kSingleTapPlus);
    EXPECT_EQ(sim.view.info, "Not in English layout");
    sim.Run(5000);
    EXPECT_EQ(sim.view.info, "Not in English layout") << "the text stays";

    // Put off by hand, so that the check at the end shows the return to English turning it on.
    sim.desktop.numLockOn = false;
    SwitchTo(SimDesktop::kEnglishUS);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTapPlus);
    EXPECT_EQ(sim.view.caption, "SingleTap+");
    EXPECT_EQ(sim.view.info, "");
    EXPECT_TRUE(sim.desktop.numLockOn);
}

TEST_F(LayoutWatch, OffAlreadySetKeepsTheOlderSavedMode) {
    sim.Run(100);
    // Off is now the mode in force when Hebrew comes. Saving it would overwrite SingleTap+, and
    // English would then have nothing but Off to restore.
    sim.parts.modes.SetTypeMode(kOff);
    SwitchTo(SimDesktop::kHebrew);
    EXPECT_EQ(sim.parts.modes.savedMode, kSingleTapPlus);
    SwitchTo(SimDesktop::kEnglishUK);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTapPlus);
}

TEST_F(LayoutWatch, AnotherEnglishLayoutRestoresTheSavedMode) {
    sim.Run(100);
    // SetTypeMode does not touch savedMode, so it is still SingleTap+. Going from one English
    // layout to another counts as a change and puts that back in place of MultiTap.
    sim.parts.modes.SetTypeMode(kMultiTap);  // chosen since savedMode was last set
    SwitchTo(SimDesktop::kEnglishUK);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTapPlus);
}

// X numbers its keyboard groups: `setxkbmap il` after `setxkbmap us` puts Hebrew
// where English was, under the same id.
TEST_F(LayoutWatch, AKeymapReplacedUnderTheSameIdIsAChangeOfLayout) {
    sim.Run(100);
    // Only the name changes and the id stays, so the watch has to compare names as well; by id
    // alone it would see no change and go on typing.
    sim.desktop.SetLayoutName(SimDesktop::kEnglishUS, "Hebrew");
    sim.Run(100);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kOff);
    EXPECT_EQ(sim.view.info, "Not in English layout");
    sim.desktop.SetLayoutName(SimDesktop::kEnglishUS, "English (US)");
    sim.Run(100);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTapPlus);
    EXPECT_EQ(sim.view.info, "");
}

// Started while another layout is in force, the program starts Off (its pad keys
// reach the application) and takes up its start mode when English comes.
TEST_F(LayoutWatch, StartingOutsideEnglishStartsOffUntilEnglishComes) {
    // Here Hebrew is in force from the constructor on, unlike in FirstTickOnlyRecords, so the
    // start itself chooses Off.
    SimCore hebrew(kMultiTap, {}, SimDesktop::kHebrew);
    EXPECT_EQ(hebrew.parts.modes.GetTypeMode(), kOff);
    EXPECT_EQ(hebrew.view.caption, "Off");
    EXPECT_EQ(hebrew.view.trayMode, kOff);
    EXPECT_EQ(hebrew.view.info, "Not in English layout");
    // The hook is installed even in Off, but lets the pad key through.
    EXPECT_TRUE(hebrew.parts.hook.IsInstalled());
    EXPECT_FALSE(hebrew.parts.hook.HookProc({vk::Numpad4, true, false, false}));
    hebrew.parts.hook.HookProc({vk::Numpad4, false, false, false});
    hebrew.Run(500);
    EXPECT_EQ(hebrew.parts.modes.GetTypeMode(), kOff);

    hebrew.desktop.Win(hebrew.editor).layout = SimDesktop::kEnglishUK;
    hebrew.Run(100);
    EXPECT_EQ(hebrew.parts.modes.GetTypeMode(), kMultiTap);
    EXPECT_TRUE(hebrew.desktop.numLockOn);
    EXPECT_EQ(hebrew.view.info, "");
    // Shows that typing really works after the late start: the first 4 gives g, the second cycles
    // it to h, and 0 ends it with a space.
    hebrew.PressKeys({vk::Numpad4, vk::Numpad4, vk::Numpad0});
    EXPECT_EQ(hebrew.Field(), "h |");
}

TEST_F(LayoutWatch, SavedOffStaysOff) {
    // Started in Off, savedMode is Off itself, so English restores Off; only the info text is
    // cleared.
    SimCore off(kOff);
    off.Run(100);
    off.desktop.Win(off.editor).layout = SimDesktop::kHebrew;
    off.Run(100);
    off.desktop.Win(off.editor).layout = SimDesktop::kEnglishUS;
    off.Run(100);
    EXPECT_EQ(off.parts.modes.GetTypeMode(), kOff);
    EXPECT_EQ(off.view.info, "");
}

}  // namespace
}  // namespace nq
