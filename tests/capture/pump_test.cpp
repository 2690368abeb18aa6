// The pump: one key per run, each lit for at least 80 ms, re-armed while keys wait.
#include <gtest/gtest.h>

#include "engines/mode_engine.h"
#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using test::SimCore;

// An engine that takes one key per run and notes when, optionally working for a while.
class RecordingEngine : public ModeEngine {
  public:
    RecordingEngine(SimCore& sim, int workMs = 0) : sim(sim), workMs(workMs) {}
    void HandleKey(int key) override {
        // The time and the busy flag are noted before any simulated work, so `at` is the start of
        // the run, not its end.
        runs.push_back({key, sim.clock.NowMs(), sim.parts.state.busy});
        if (workMs > 0) {
            // Moves the simulated clock on inside the run, so the pump sees an engine that took
            // workMs to handle its key.
            sim.clock.WaitFor(workMs);
        }
    }
    bool WantsTypingKey(int) override { return true; }
    struct Run {
        int key;
        std::int64_t at;
        bool busy;
    };
    std::vector<Run> runs;

  private:
    SimCore& sim;
    int workMs;
};

TEST(Pump, EmptyQueueLightsNothingAndDoesNotReArm) {
    SimCore sim(kMultiTap);
    RecordingEngine engine(sim);
    sim.parts.pump.SetEngine(kMultiTap, &engine);
    // Called directly, not from its timer. The engine still gets its run on an empty queue, with
    // -1 for the key, so an engine must accept -1.
    sim.parts.pump.PumpKeys();
    EXPECT_TRUE(sim.view.colored.empty());
    EXPECT_FALSE(sim.parts.pump.IsPacing());
    ASSERT_EQ(engine.runs.size(), 1u);
    EXPECT_EQ(engine.runs[0].key, -1);
    sim.Run(500);
    EXPECT_EQ(engine.runs.size(), 1u);
}

TEST(Pump, KeysBackToBackAreHandledOneRunEachAndLitForAtLeast80Ms) {
    SimCore sim(kMultiTap);
    RecordingEngine engine(sim);
    sim.parts.pump.SetEngine(kMultiTap, &engine);
    sim.desktop.UserKeyDown(vk::Numpad8);
    sim.desktop.UserKeyDown(vk::Numpad9);  // two keys wait: a key-up now would empty the queue
    sim.Run(300);

    ASSERT_EQ(engine.runs.size(), 2u);
    EXPECT_EQ(engine.runs[0].key, 104);
    EXPECT_EQ(engine.runs[1].key, 105);
    EXPECT_TRUE(engine.runs[0].busy) << "the engine runs with busy set";
    EXPECT_EQ(engine.runs[0].at, 1);
    // The second run comes 1 ms after the first key's 80 ms are over.
    EXPECT_EQ(engine.runs[1].at, 1 + 80 + 1);
    // Each key goes dark before the next one lights, so two keys are never lit together.
    const std::vector<std::pair<int, bool>> lit = {
        {104, true}, {104, false}, {105, true}, {105, false}};
    EXPECT_EQ(sim.view.colored, lit);
    EXPECT_FALSE(sim.parts.state.busy);
}

TEST(Pump, SlowEngineGetsNoExtraPause) {
    SimCore sim(kMultiTap);
    RecordingEngine engine(sim, 120);
    sim.parts.pump.SetEngine(kMultiTap, &engine);
    sim.desktop.UserPress(vk::Numpad8);
    sim.desktop.UserPress(vk::Numpad9);
    sim.Run(400);
    ASSERT_EQ(engine.runs.size(), 2u);
    // 121 is the 120 ms of work plus the 1 ms until the next run. The work already outlasts the 80
    // ms a key stays lit, so nothing is added; an engine that takes no time gives 81.
    EXPECT_EQ(engine.runs[1].at - engine.runs[0].at, 121);
}

TEST(Pump, KeysPressedWhileAKeyIsLitAreQueuedAndHandledAfterIt) {
    SimCore sim(kSingleTap);
    RecordingEngine engine(sim);
    sim.parts.pump.SetEngine(kSingleTap, &engine);
    sim.desktop.UserPress(vk::Numpad4);
    // The run for the 4 starts at 1 and its key stays lit until 81, so a press at 30 falls inside
    // it.
    sim.clock.At(30, [&] { sim.desktop.UserPress(vk::Space); });  // during the 80 ms
    sim.Run(300);
    ASSERT_EQ(engine.runs.size(), 2u);
    // Space is queued under 96, the same code as pad 0.
    EXPECT_EQ(engine.runs[1].key, 96) << "Space is queued, not passed on, while a key is lit";
    EXPECT_EQ(sim.desktop.Field().Text(), "");
    EXPECT_GE(engine.runs[1].at, 81);
}

TEST(Pump, HiddenWindowIsNotLitButKeysArePacedAllTheSame) {
    SimCore sim(kMultiTap);
    RecordingEngine engine(sim);
    sim.parts.pump.SetEngine(kMultiTap, &engine);
    sim.view.visible = false;
    sim.desktop.UserKeyDown(vk::Numpad2);
    sim.desktop.UserKeyDown(vk::Numpad3);
    sim.Run(300);
    EXPECT_TRUE(sim.view.colored.empty());
    ASSERT_EQ(engine.runs.size(), 2u);
    // The same 80 + 1 ms as with a visible window: the pace must not depend on anything being lit.
    EXPECT_EQ(engine.runs[1].at - engine.runs[0].at, 81);
}

TEST(Pump, KeysLeftWhenTheModeBecomesNumbersAreDropped) {
    SimCore sim(kMultiTap);
    RecordingEngine engine(sim);
    sim.parts.pump.SetEngine(kMultiTap, &engine);
    // Put straight into the queue, past the hook, so both keys are still waiting when the mode
    // changes.
    sim.parts.buffer.PutKey(104);
    sim.parts.buffer.PutKey(105);
    sim.parts.modes.SetTypeMode(kNumbers);
    sim.parts.pump.PumpKeys();
    sim.Run(1000);
    EXPECT_TRUE(sim.parts.buffer.IsBufferEmpty());
    // The engine is registered for MultiTap only, so no run means that the keys left over were not
    // handed to the engine of the mode just left.
    EXPECT_TRUE(engine.runs.empty());
}

TEST(Pump, ErrorMetWhileHandlingAKeyIsShownAfterThePump) {
    SimCore sim(kMultiTap);
    sim.parts.buffer.PutKey(104);
    // Set by hand before the run, in place of an engine that fails on the key. PumpKeys must
    // return without a box; it comes only once the clock runs.
    sim.parts.errors.Set("Word must be with only letters (a-z;A-Z) and without spaces");
    sim.parts.pump.PumpKeys();
    EXPECT_TRUE(sim.view.errorBoxes.empty());
    sim.Run(200);
    ASSERT_EQ(sim.view.errorBoxes.size(), 1u);
    // Showing the box empties the text, which is why arming again below shows nothing more.
    EXPECT_EQ(sim.parts.errors.Pending(), "");
    sim.parts.errors.ArmIfPending();
    sim.Run(200);
    EXPECT_EQ(sim.view.errorBoxes.size(), 1u) << "no box for an empty text";
}

TEST(Pump, MultiTapTimeoutCommitsThePendingCharacter) {
    SimCore sim(kMultiTap);
    sim.desktop.Field().Set("a");
    sim.Press(vk::Numpad8);
    // The commit has to fall between 1499 and 1509 ms of running after the press. Until then the
    // new letter is selected, shown in brackets; afterwards the selection is gone and the caret
    // stands behind it.
    sim.Run(1499);
    EXPECT_EQ(sim.Field(), "a[|a]");
    sim.Run(10);
    EXPECT_EQ(sim.Field(), "aa|");
    EXPECT_EQ(sim.parts.state.tapState, 2);
}

}  // namespace
}  // namespace nq
