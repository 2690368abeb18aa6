/*
 * Supplies time, timers and waits from the Qt event loop, so timer actions run on the thread of
 * that loop and only while it is being served.
 */
#include "frontends/qt/qt_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace nq {

namespace {

class QtTimer : public Timer {
  public:
    explicit QtTimer(std::function<void()> action) : action(std::move(action)) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        // The timer is its own context object: the connection ends with it, so the captured `this`
        // is not used after destruction.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { this->action(); });
    }

    // A negative interval counts as 0, which fires once the loop is next served; starting a
    // running timer begins its wait anew.
    void Start(int intervalMs) override { timer.start(std::max(intervalMs, 0)); }
    void Stop() override { timer.stop(); }
    bool IsActive() const override { return timer.isActive(); }

  private:
    std::function<void()> action;
    QTimer timer;
};

}  // namespace

QtClock::QtClock() {
    elapsed.start();
}

std::unique_ptr<Timer> QtClock::CreateTimer(std::function<void()> action) {
    return std::make_unique<QtTimer>(std::move(action));
}

void QtClock::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtClock::WaitFor(int ms) {
    if (ms <= 0) {
        DoEvents();
        return;
    }
    // A nested loop, not a sleep: key events and timers are answered meanwhile.
    QEventLoop loop;
    // Bound to `loop`, so a quit still pending when the loop ends is dropped with it.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

}  // namespace nq
