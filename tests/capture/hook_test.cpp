// The hook's classification of key-downs, row by row of its table, on the
// simulated desktop: what is queued, what is swallowed and what reaches the editor.
#include <gtest/gtest.h>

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
    sim.core.state.busy = c.busy;
    const bool swallowed = sim.core.hook.HookProc({c.key, true, false, false});
    EXPECT_EQ(swallowed, c.swallowed);
    EXPECT_EQ(sim.core.buffer.PeekKey(), c.queued);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HookTable,
    testing::Values(HookCase{"pad0_multitap", kMultiTap, vk::Numpad0, false, true, 96},
                    HookCase{"pad9_singletap", kSingleTap, vk::Numpad9, false, true, 105},
                    HookCase{"divide_singletap_plus", kSingleTapPlus, vk::Divide, false, true, 111},
                    HookCase{"pad_key_queued_while_busy", kSingleTap, vk::Numpad5, true, true, 101},
                    HookCase{"enter_queued", kMultiTap, vk::Return, false, true, 13},
                    HookCase{"enter_passes_while_busy", kMultiTap, vk::Return, true, false, -1},
                    HookCase{"space_as_pad0", kSingleTap, vk::Space, false, true, 96},
                    HookCase{"space_passes_while_busy", kSingleTap, vk::Space, true, false, -1},
                    HookCase{"backspace_as_minus", kSingleTapPlus, vk::Back, false, true, 109},
                    HookCase{"backspace_passes_while_busy", kSingleTapPlus, vk::Back, true, false,
                             -1},
                    HookCase{"separator_never", kMultiTap, vk::Separator, false, false, -1},
                    HookCase{"letter_passes", kMultiTap, vk::KeyA, false, false, -1},
                    HookCase{"numbers_pad_passes", kNumbers, vk::Numpad4, false, false, -1},
                    HookCase{"off_space_passes", kOff, vk::Space, false, false, -1},
                    HookCase{"f1_elsewhere_passes", kSingleTap, vk::F1, false, false, -1},
                    HookCase{"numlock_while_busy", kSingleTap, vk::NumLock, true, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hook, SpaceFromUserIsTakenButEngineOutputReachesTheEditor) {
    SimCore sim(kSingleTap);
    sim.desktop.UserPress(vk::Space);
    EXPECT_EQ(sim.core.buffer.PeekKey(), 96);
    EXPECT_EQ(sim.desktop.Field().Text(), "");

    sim.core.state.busy = true;  // as inside the pump
    sim.core.output.KeyPress(vk::Space, 0);
    EXPECT_EQ(sim.desktop.Field().Text(), " ");
}

TEST(Hook, AltWithPadKeysIsNeverCaptured) {
    SimCore sim(kMultiTap);
    EXPECT_FALSE(sim.core.hook.HookProc({vk::Numpad6, true, true, false}));
    EXPECT_TRUE(sim.core.buffer.IsBufferEmpty());
}

TEST(Hook, F1OverTheKeypadWindowOpensHelpOutsideTheHook) {
    SimCore sim(kOff);
    sim.desktop.Focus(SimCore::kKeypadWindow);
    EXPECT_TRUE(sim.core.hook.HookProc({vk::F1, true, false, false}));
    EXPECT_TRUE(sim.view.helpShown.empty());  // not from inside the hook
    sim.Run(5);
    ASSERT_EQ(sim.view.helpShown.size(), 1u);
    EXPECT_FALSE(sim.view.helpShown[0]);
}

TEST(Hook, F12RemovesTheHookAndAsksForExitInAnyMode) {
    for (int mode : {kMultiTap, kNumbers, kOff}) {
        SimCore sim(mode);
        sim.desktop.numLockOn = true;
        sim.desktop.UserPress(vk::F12);
        EXPECT_TRUE(sim.view.exitRequested);
        EXPECT_FALSE(sim.core.hook.IsInstalled());
        EXPECT_FALSE(sim.desktop.IsInstalled());
        EXPECT_FALSE(sim.desktop.numLockOn) << "the program leaves NumLock off";
        EXPECT_FALSE(sim.core.hook.RemoveHook());
    }
}

TEST(Hook, KeyUpEmptiesTheQueueOnlyWhenMoreThanOneKeyWaits) {
    SimCore sim(kMultiTap);
    sim.desktop.UserKeyDown(vk::Numpad8);
    sim.desktop.UserKeyDown(vk::Numpad8);  // auto-repeat
    sim.desktop.UserKeyDown(vk::Numpad8);
    EXPECT_EQ(sim.core.buffer.KeyCount(), 3);
    sim.desktop.UserKeyUp(vk::Numpad8);
    EXPECT_EQ(sim.core.buffer.KeyCount(), 0) << "a held key stops typing on release";

    sim.desktop.UserKeyDown(vk::Numpad8);
    sim.desktop.UserKeyUp(vk::Numpad8);
    EXPECT_EQ(sim.core.buffer.KeyCount(), 1) << "a single waiting key is kept";
}

TEST(Hook, EveryKeyDownStopsThePumpAndCommitTimers) {
    SimCore sim(kMultiTap);
    sim.core.pump.ArmCommit();
    sim.desktop.UserPress(vk::KeyA);
    EXPECT_FALSE(sim.core.pump.IsCommitArmed());
}

// Any key-down stops the pump's timer; a key queued just before must still be typed.
TEST(Hook, AnotherKeyRightAfterAPadKeyDoesNotStrandIt) {
    SimCore sim(kMultiTap);
    sim.desktop.UserPress(vk::Numpad8);
    sim.desktop.UserKeyDown(vk::Left);  // within the millisecond before the pump runs
    sim.Run(200);
    EXPECT_TRUE(sim.core.buffer.IsBufferEmpty());
    EXPECT_EQ(sim.desktop.Field().Text(), "a");

    sim.desktop.UserPress(vk::Numpad9);
    sim.desktop.UserPress(vk::NumLock);  // a hot key, swallowed, cycles to SingleTap
    sim.Run(200);
    EXPECT_TRUE(sim.core.buffer.IsBufferEmpty()) << "the waiting key went to the new mode";
}

TEST(Hook, InstallsOnceAndBuildsTheTables) {
    SimCore sim(kSingleTap);
    EXPECT_TRUE(sim.core.tables.built);
    EXPECT_TRUE(sim.core.hook.InstallHook(0));
    EXPECT_TRUE(sim.core.hook.RemoveHook());
    EXPECT_FALSE(sim.core.hook.RemoveHook());
}

TEST(Hook, StartupTurnsNumLockOnUnlessOff) {
    for (int mode = 0; mode < 5; ++mode) {
        SimCore sim(mode);
        EXPECT_EQ(sim.desktop.numLockOn, mode != kOff) << mode;
        EXPECT_EQ(sim.core.modes.savedMode, mode);
    }
}

TEST(Hook, FailedInstallCapturesNothingButTheProgramRuns) {
    test::SimCore sim(kOff);
    sim.core.hook.RemoveHook();
    sim.desktop.installFails = true;
    EXPECT_FALSE(sim.core.hook.InstallHook(0));
    EXPECT_FALSE(sim.core.hook.IsInstalled());
    EXPECT_TRUE(sim.core.tables.built);
}

}  // namespace
}  // namespace nq
