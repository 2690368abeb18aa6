#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"

namespace nq {

// Time and timers on the GLib main loop the IBus engine runs on.
class GlibClock : public Clock {
  public:
    std::int64_t NowMs() const override { return g_get_monotonic_time() / 1000; }
    std::unique_ptr<Timer> CreateTimer(std::function<void()> action) override;
    void DoEvents() override;
    void WaitFor(int ms) override;
};

}  // namespace nq
