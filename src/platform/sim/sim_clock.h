#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace nq::sim {

// Virtual time for tests: nothing happens until a test (or a waiting core routine)
// lets time run, and then timers and scripted events fire exactly on time, in order.
class SimClock : public Clock {
  public:
    SimClock() = default;
    ~SimClock() override;
    SimClock(const SimClock&) = delete;
    SimClock& operator=(const SimClock&) = delete;

    std::int64_t NowMs() const override { return now; }
    std::unique_ptr<Timer> CreateTimer(std::function<void()> action) override;
    void DoEvents() override { RunUntil(now); }
    void WaitFor(int ms) override { RunUntil(now + ms); }

    // Scripts something to happen at a moment of virtual time ("meanwhile").
    void At(std::int64_t when, std::function<void()> event);
    // Lets virtual time run for ms milliseconds.
    void RunFor(std::int64_t ms) { RunUntil(now + ms); }
    void RunUntil(std::int64_t when);

    class SimTimer;

  private:
    friend class SimTimer;
    struct Scripted {
        std::int64_t when;
        std::uint64_t order;
        std::function<void()> event;
    };

    std::int64_t now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<SimTimer*> timers;
    std::vector<Scripted> scripted;
};

}  // namespace nq::sim
