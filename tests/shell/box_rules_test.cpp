/*
 * Pins which answer a box preselects, whether it takes the focus and how long it waits for the
 * typing to pause, using a simulated clock for the waiting.
 */
#include "shell/box_rules.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_clock.h"

namespace nq {
namespace {

TEST(BoxRulesTest, OnlyAHarmlessYesIsTheDefault) {
    EXPECT_EQ(BoxRules::DefaultAnswer(YesEffect::Harmless), Answer::Yes);
    EXPECT_EQ(BoxRules::DefaultAnswer(YesEffect::Destructive), Answer::No);
    EXPECT_EQ(BoxRules::DefaultAnswer(YesEffect::Networked), Answer::No);
    EXPECT_TRUE(BoxRules::TakesFocus(BoxOrigin::Asked));
    EXPECT_FALSE(BoxRules::TakesFocus(BoxOrigin::Unasked));
}

TEST(BoxRulesTest, AnUnaskedBoxWaitsForAPauseInTheTyping) {
    constexpr int kQuiet = BoxRules::kQuietMs;
    struct Case {
        BoxOrigin origin;
        std::int64_t now;
        std::int64_t lastKey;
        bool typing;
        int wait;
    };
    // The wait is what is left of kQuiet since the last key: with a key at 9900 and now at 10000,
    // 100 ms are over. While keys are still typed out it is the full kQuiet, even 9000 ms after
    // the last one.
    const Case cases[] = {
        {BoxOrigin::Asked, 10000, 9990, true, 0},  // the user asked: at once
        {BoxOrigin::Unasked, 10000, 0, false, 0},  // no key yet
        {BoxOrigin::Unasked, 10000, 9900, false, kQuiet - 100},
        {BoxOrigin::Unasked, 10000, 10000 - kQuiet, false, 0},
        {BoxOrigin::Unasked, 10000, 1000, true, kQuiet},  // keys still typed out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxRules::WaitMs(c.origin, c.now, c.lastKey, c.typing), c.wait)
            << "now " << c.now << ", last key " << c.lastKey;
    }
}

TEST(BoxRulesTest, WaitingGoesOnWhileKeysKeepComing) {
    sim::SimClock clock;
    // Moves the clock off 0, as a last key of 0 means none yet.
    clock.RunFor(5000);
    std::int64_t lastKey = clock.NowMs();
    // A key every 400 ms for two seconds, then nothing.
    for (int i = 1; i <= 5; ++i) {
        // Keys fall at 5400 to 7000. The result needs kQuietMs to be longer than the 400 ms
        // between them.
        clock.At(5000 + i * 400, [&] { lastKey = clock.NowMs(); });
    }
    WaitUntilQuiet(clock, {[&] { return lastKey; }, [] { return false; }});
    EXPECT_EQ(clock.NowMs(), 7000 + BoxRules::kQuietMs);
}

}  // namespace
}  // namespace nq
