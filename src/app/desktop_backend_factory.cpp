#include "app/desktop_backend_factory.h"

#include "platform/sim/sim_desktop_backend.h"

namespace nq {

DesktopBackendChoice CreateDesktopBackend() {
    // No backend for a real desktop is built in yet: the program runs on the
    // simulated one, and says so.
    return {std::make_unique<sim::SimDesktopBackend>(),
            "This build has no keyboard backend for the desktop: the keypad keys are not "
            "captured and nothing is typed."};
}

}  // namespace nq
