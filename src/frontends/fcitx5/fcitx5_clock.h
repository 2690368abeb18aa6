#pragma once

#include <functional>
#include <utility>

#include <fcitx-utils/event.h>

#include "platform/clock.h"

namespace nq {

// Time and timers on fcitx5's own event loop, which the addon shares with the
// framework and every other addon.
class Fcitx5Clock : public Clock {
  public:
    // `afterTimer` runs after every timer's action.
    Fcitx5Clock(fcitx::EventLoop& loop, std::function<void()> afterTimer)
        : loop(loop), afterTimer(std::move(afterTimer)) {}

    std::int64_t NowMs() const override;
    std::unique_ptr<Timer> CreateTimer(std::function<void()> action) override;
    // An addon runs inside fcitx5's loop and cannot spin it from within a callback,
    // so there are no events to run here: the two return at once. The engine waits
    // only at its start, for a dictionary another program holds busy, and then goes
    // on with what it has.
    void DoEvents() override {}
    void WaitFor(int) override {}

  private:
    fcitx::EventLoop& loop;
    std::function<void()> afterTimer;
};

}  // namespace nq
