/*
 * Runs the engine's timers as one-shot time events on the fcitx5 event loop and reads the time
 * from the monotonic clock, which a change of the wall clock does not move. A timer holds
 * references to the loop and to the clock's `afterTimer`, so both must outlive it.
 */
#include "frontends/fcitx5/fcitx5_clock.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace nq {

namespace {

class Fcitx5Timer : public Timer {
  public:
    Fcitx5Timer(fcitx::EventLoop& loop, std::function<void()> action,
                const std::function<void()>& afterAction)
        : loop(loop), action(std::move(action)), afterAction(afterAction) {}

    void Start(int intervalMs) override {
        // The due time is absolute, in microseconds: 500 ms becomes now + 500000, and a negative
        // interval counts as 0.
        const std::uint64_t due = fcitx::now(CLOCK_MONOTONIC) +
                                  static_cast<std::uint64_t>(std::max(intervalMs, 0)) * 1000U;
        if (!source) {
            // Created on first use: a source exists only for timers that ever run.
            source = loop.addTimeEvent(CLOCK_MONOTONIC, due, kAccuracyUs,
                                       [this](fcitx::EventSourceTime*, std::uint64_t) {
                                           // Cleared before the action, which may call Start again
                                           // and must find its `active = true` left standing.
                                           active = false;
                                           action();
                                           afterAction();
                                           return true;
                                       });
        } else {
            source->setTime(due);
        }
        // A one-shot source is disabled once it has fired, so Start has to enable it anew.
        source->setOneShot();
        active = true;
    }

    void Stop() override {
        if (source) {
            source->setEnabled(false);
        }
        active = false;
    }

    bool IsActive() const override { return active; }

  private:
    // Timers here are for people (a MultiTap letter's timeout): a millisecond is plenty.
    static constexpr std::uint64_t kAccuracyUs = 1000;

    fcitx::EventLoop& loop;
    std::function<void()> action;
    const std::function<void()>& afterAction;
    std::unique_ptr<fcitx::EventSourceTime> source;
    bool active = false;
};

}  // namespace

std::int64_t Fcitx5Clock::NowMs() const {
    return static_cast<std::int64_t>(fcitx::now(CLOCK_MONOTONIC) / 1000U);
}

std::unique_ptr<Timer> Fcitx5Clock::CreateTimer(std::function<void()> action) {
    return std::make_unique<Fcitx5Timer>(loop, std::move(action), afterTimer);
}

}  // namespace nq
