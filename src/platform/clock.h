#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace nq {

// A one-shot timer that runs its action on the user-interface thread.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void Start(int intervalMs) = 0;  // starts, or restarts, the countdown
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Time and the event loop. The core never sleeps or blocks: where it must wait it
// lets the loop run, so that key events keep being answered meanwhile.
class Clock {
  public:
    virtual ~Clock() = default;

    // Milliseconds on a clock that never runs backwards.
    virtual std::int64_t NowMs() const = 0;

    virtual std::unique_ptr<Timer> CreateTimer(std::function<void()> action) = 0;

    // Runs the events that are waiting now, then returns.
    virtual void DoEvents() = 0;
    // Runs events for about ms milliseconds, then returns.
    virtual void WaitFor(int ms) = 0;
};

}  // namespace nq
