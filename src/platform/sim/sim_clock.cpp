/*
 * Runs virtual time by picking the earliest due timer or scripted event, moving the clock to its
 * moment and calling it, until nothing is left up to the requested time. Timers register
 * themselves with the clock, which holds plain pointers and does not own them. Timers and events
 * draw their order from one counter, so ties between the two kinds are settled too.
 */
#include "platform/sim/sim_clock.h"

#include <algorithm>
#include <limits>

namespace nq::sim {

class SimClock::SimTimer : public Timer {
  public:
    SimTimer(SimClock& clock, std::function<void()> action)
        : clock(&clock), action(std::move(action)) {
        clock.timers.push_back(this);
    }
    ~SimTimer() override {
        // The pointer is null when the clock was destroyed first; its list of timers is then gone.
        if (clock != nullptr) {
            std::erase(clock->timers, this);
        }
    }
    SimTimer(const SimTimer&) = delete;
    SimTimer& operator=(const SimTimer&) = delete;

    void Start(int intervalMs) override {
        active = true;
        due = clock->now + std::max(intervalMs, 0);
        // A restart takes a new number, so the timer goes behind whatever was already set for the
        // same moment.
        order = clock->nextOrder++;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    SimClock* clock;
    std::function<void()> action;
    bool active = false;
    std::int64_t due = 0;
    std::uint64_t order = 0;
};

SimClock::~SimClock() {
    for (SimTimer* t : timers) {
        t->clock = nullptr;
    }
}

std::unique_ptr<Timer> SimClock::CreateTimer(std::function<void()> action) {
    return std::make_unique<SimTimer>(*this, std::move(action));
}

void SimClock::At(std::int64_t when, std::function<void()> event) {
    scripted.push_back({when, nextOrder++, std::move(event)});
}

// The end is included: RunUntil(100) fires what is due at 100. Each round searches afresh, because
// an action may add, stop or restart anything. With a timer due at 30 and an event at 20, the
// event runs first, at time 20.
void SimClock::RunUntil(std::int64_t when) {
    while (true) {
        // The earliest due timer or scripted event, ties broken by when it was set.
        std::int64_t bestWhen = std::numeric_limits<std::int64_t>::max();
        std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
        SimTimer* bestTimer = nullptr;
        std::size_t bestScripted = scripted.size();
        for (SimTimer* t : timers) {
            if (t->active && t->due <= when &&
                (t->due < bestWhen || (t->due == bestWhen && t->order < bestOrder))) {
                bestWhen = t->due;
                bestOrder = t->order;
                bestTimer = t;
            }
        }
        for (std::size_t i = 0; i < scripted.size(); ++i) {
            const auto& s = scripted[i];
            if (s.when <= when &&
                (s.when < bestWhen || (s.when == bestWhen && s.order < bestOrder))) {
                bestWhen = s.when;
                bestOrder = s.order;
                bestTimer = nullptr;
                bestScripted = i;
            }
        }
        if (bestTimer == nullptr && bestScripted == scripted.size()) {
            now = std::max(now, when);
            return;
        }
        // Never backwards: an action may itself have let time run further, and what is overdue
        // then fires at the present time.
        now = std::max(now, bestWhen);
        if (bestTimer != nullptr) {
            // Cleared before the call, so that a Start inside the action stays in force.
            bestTimer->active = false;
            auto action = bestTimer->action;  // the action may destroy or restart its timer
            action();
        } else {
            // Taken out of the list before the call, since the event may script others and so move
            // the list's elements.
            auto event = std::move(scripted[bestScripted].event);
            scripted.erase(scripted.begin() + static_cast<std::ptrdiff_t>(bestScripted));
            event();
        }
    }
}

}  // namespace nq::sim
