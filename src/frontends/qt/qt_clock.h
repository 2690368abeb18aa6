#pragma once

#include <QElapsedTimer>

#include "platform/clock.h"

namespace nq {

// The clock and timers of the program, on the Qt event loop: precise single-shot
// QTimers, and waits that keep the loop running.
class QtClock : public Clock {
  public:
    QtClock();

    std::int64_t NowMs() const override { return elapsed.elapsed(); }
    std::unique_ptr<Timer> CreateTimer(std::function<void()> action) override;
    void DoEvents() override;
    void WaitFor(int ms) override;

  private:
    QElapsedTimer elapsed;
};

}  // namespace nq
