#include "platform/x11/x11_error_trap.h"

#include <algorithm>
#include <vector>

namespace nq::x11 {

namespace {

// Xlib's error callback is a plain function, so what it needs lives here: the
// displays we opened, the handler that was in place before ours, and the open traps.
struct ErrorRouting {
    std::vector<Display*> displays;
    XErrorHandler previous = nullptr;
    bool installed = false;
    ErrorTrap* innermost = nullptr;
};

ErrorRouting& Routing() {
    static ErrorRouting routing;
    return routing;
}

}  // namespace

int HandleError(Display* display, XErrorEvent* error) {
    ErrorRouting& routing = Routing();
    const bool ours = std::find(routing.displays.begin(), routing.displays.end(), display) !=
                      routing.displays.end();
    if (!ours) {
        return routing.previous ? routing.previous(display, error) : 0;
    }
    for (ErrorTrap* trap = routing.innermost; trap; trap = trap->outer) {
        if (trap->display == display && error->serial >= trap->firstSerial) {
            if (trap->firstError == 0) {
                trap->firstError = error->error_code;
            }
            break;
        }
    }
    return 0;
}

void InstallErrorHandler(Display* display) {
    ErrorRouting& routing = Routing();
    if (!routing.installed) {
        routing.previous = XSetErrorHandler(HandleError);
        routing.installed = true;
    }
    routing.displays.push_back(display);
}

void ForgetDisplay(Display* display) {
    auto& displays = Routing().displays;
    displays.erase(std::remove(displays.begin(), displays.end(), display), displays.end());
}

ErrorTrap::ErrorTrap(Display* display)
    : display(display), firstSerial(NextRequest(display)), outer(Routing().innermost) {
    Routing().innermost = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of our requests still in flight are ignored by the handler once we go.
    Routing().innermost = outer;
}

int ErrorTrap::Sync() {
    XSync(display, False);
    return firstError;
}

}  // namespace nq::x11
