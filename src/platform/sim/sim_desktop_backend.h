#pragma once

#include <memory>

#include "platform/desktop_backend.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"

namespace nq::sim {

// The simulated desktop offered as a desktop backend: one editor window with an
// English layout in front. Keys reach it only when something scripts them.
class SimDesktopBackend : public DesktopBackend {
  public:
    // On a virtual clock of its own, which nothing advances.
    SimDesktopBackend();
    // On a test's virtual clock.
    explicit SimDesktopBackend(SimClock& clock);

    KeySource& Keys() override { return desktop; }
    KeySink& Sink() override { return desktop; }
    Clipboard& ClipboardService() override { return desktop.clipboard; }
    Desktop& DesktopService() override { return desktop; }

    SimDesktop& Sim() { return desktop; }

  private:
    std::unique_ptr<SimClock> ownClock;
    SimDesktop desktop;
};

}  // namespace nq::sim
