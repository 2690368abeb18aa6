// A long stream of keys: bursts of auto-repeat, keys held far longer than the queue,
// layout switches turning typing Off and back, into the real engines with a
// dictionary. Nothing crashes, the queue never holds more than 499 keys, every key
// the hook queued is typed or dropped by design, and memory stays flat.
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engines/mode_engine.h"
#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

// Counts the keys an engine takes out of the queue (one per run when any waits).
class CountingEngine : public ModeEngine {
  public:
    explicit CountingEngine(ModeEngine& inner) : inner(inner) {}
    void HandleKey(int key) override {
        taken += key != -1 ? 1 : 0;
        inner.HandleKey(key);
    }
    bool WantsTypingKey(int code) override { return inner.WantsTypingKey(code); }
    void StopTimers() override { inner.StopTimers(); }
    std::int64_t taken = 0;

  private:
    ModeEngine& inner;
};

class KeyStream : public testing::Test {
  protected:
    void SetUp() override {
        words.OpenInto(sim.parts.dictionary);
        sim.parts.prediction.InitPrediction();
        sim.parts.pump.SetEngine(kMultiTap, &multi);
        sim.parts.pump.SetEngine(kSingleTap, &single);
        sim.parts.pump.SetEngine(kSingleTapPlus, &single);
    }

    // Presses `keys` keys: mostly typed one by one at a brisk pace (some faster than
    // the pump's 80 ms, so keys wait), now and then one key held down for 60
    // auto-repeats; every 40th burst flips the layout to Hebrew and back.
    int typed = 0;
    void Stream(int keys, std::uint32_t seed) {
        int pressed = 0;
        for (int burst = 0; pressed < keys; ++burst) {
            seed = seed * 1664525u + 1013904223u;
            const int key = kKeys[(seed >> 8) % std::size(kKeys)];
            if (burst % 10 == 0) {
                for (int i = 0; i < 60 && pressed < keys; ++i, ++pressed) {
                    sim.desktop.UserKeyDown(key);
                    ASSERT_LE(sim.parts.buffer.KeyCount(), 499);
                }
                sim.desktop.UserKeyUp(key);
            } else {
                sim.desktop.UserKeyDown(key);
                ++pressed;
                ++typed;
                sim.Run(20);
                sim.desktop.UserKeyUp(key);
                sim.Run(40 + static_cast<int>((seed >> 16) % 120));
            }
            if (burst % 40 == 39) {
                sim.desktop.Win(sim.editor).layout = sim::SimDesktop::kHebrew;
                sim.Run(200);
                sim.desktop.Win(sim.editor).layout = sim::SimDesktop::kEnglishUS;
                sim.Run(200);
            }
            if (sim.desktop.Field().Text().size() > 2000) {
                sim.desktop.Field().Set("");  // the editor's text is not what is measured
            }
        }
        sim.Run(60000);
    }

    static constexpr int kKeys[] = {vk::Numpad1,  vk::Numpad2,  vk::Numpad4, vk::Numpad5,
                                    vk::Numpad6,  vk::Numpad8,  vk::Numpad9, vk::Numpad0,
                                    vk::Multiply, vk::Subtract, vk::Numpad7, vk::Space};

    test::TempDictionary words;  // the factory dictionary
    test::SimCore sim{kSingleTapPlus};
    CountingEngine multi{sim.parts.multiTap};
    CountingEngine single{sim.parts.singleTap};
};

TEST_F(KeyStream, EveryQueuedKeyIsTypedOrDroppedByDesignAndMemoryStaysFlat) {
    Stream(10000, 1);
    const KeyBuffer& queue = sim.parts.buffer;
    EXPECT_TRUE(queue.IsBufferEmpty());
    EXPECT_FALSE(sim.parts.state.busy);
    EXPECT_EQ(sim.parts.modes.GetTypeMode(), kSingleTapPlus)
        << "the layout switches restore the mode";
    EXPECT_EQ(queue.Accepted(), multi.taken + single.taken + queue.Cleared());
    // Keys typed one by one are typed, but for the few that came while more than one
    // waited (the key-up rule empties the queue then).
    EXPECT_GT(single.taken, typed * 9 / 10) << "typed " << typed << ", accepted "
                                            << queue.Accepted() << ", cleared " << queue.Cleared();

    // Once SQLite's page cache (bounded) has warmed up over two streams, a third one
    // of the same length costs no lasting memory. Only glibc's allocator tells how much
    // the heap holds.
#ifndef __GLIBC__
    GTEST_SKIP() << "the heap's size is read from glibc's allocator";
#else
    const auto heapAfter = [this](std::uint32_t seed) {
        Stream(10000, seed);
        sim.desktop.appEvents.clear();  // what the simulated desktop records
        sim.view.colored.clear();
        sim.view.infoLog.clear();
        return mallinfo2().uordblks;
    };
    heapAfter(2);
    const std::size_t before = heapAfter(3);
    const std::size_t after = heapAfter(4);
    EXPECT_LT(after, before + 64 * 1024) << before << " -> " << after;
#endif
}

}  // namespace
}  // namespace nq
