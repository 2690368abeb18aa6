/*
 * Timers here are GLib timeout sources on the default main context, with the source id doubling as
 * the active flag: 0 means not running. DoEvents and WaitFor run that same context from inside a
 * call, so timer actions and other callbacks can run before they return.
 */
#include "frontends/ibus/glib_clock.h"

#include <utility>

namespace nq {

namespace {

class GlibTimer : public Timer {
  public:
    explicit GlibTimer(std::function<void()> action) : action(std::move(action)) {}
    // A pending source holds a raw pointer to this timer and must not outlive it.
    ~GlibTimer() override { Stop(); }
    GlibTimer(const GlibTimer&) = delete;
    GlibTimer& operator=(const GlibTimer&) = delete;

    void Start(int intervalMs) override {
        Stop();
        source = g_timeout_add(static_cast<guint>(intervalMs < 0 ? 0 : intervalMs), &Fire, this);
    }
    void Stop() override {
        if (source != 0) {
            g_source_remove(source);
            source = 0;
        }
    }
    bool IsActive() const override { return source != 0; }

  private:
    static gboolean Fire(gpointer data) {
        auto* self = static_cast<GlibTimer*>(data);
        // One shot: the source ends here, and the action may start it again.
        self->source = 0;
        self->action();
        // Removes only the source that fired; one the action started has an id of its own.
        return G_SOURCE_REMOVE;
    }

    std::function<void()> action;
    guint source = 0;
};

}  // namespace

std::unique_ptr<Timer> GlibClock::CreateTimer(std::function<void()> action) {
    return std::make_unique<GlibTimer>(std::move(action));
}

void GlibClock::DoEvents() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void GlibClock::WaitFor(int ms) {
    bool done = false;
    const guint source = g_timeout_add(
        static_cast<guint>(ms < 0 ? 0 : ms),
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &done);
    // `done` is on the stack, so the loop must not end before the timeout has fired and removed
    // itself.
    while (!done) {
        g_main_context_iteration(nullptr, TRUE);
    }
    static_cast<void>(source);
}

}  // namespace nq
