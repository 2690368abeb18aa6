/*
 * Sets up a simulated desktop with one window, on an owned clock or a borrowed one.
 */
#include "platform/sim/sim_desktop_backend.h"

namespace nq::sim {

// ownClock is declared before desktop, so the clock exists first and is destroyed last.
SimDesktopBackend::SimDesktopBackend()
    : ownClock(std::make_unique<SimClock>()), desktop(*ownClock) {
    desktop.AddWindow("Editor");
}

SimDesktopBackend::SimDesktopBackend(SimClock& clock) : desktop(clock) {
    desktop.AddWindow("Editor");
}

}  // namespace nq::sim
