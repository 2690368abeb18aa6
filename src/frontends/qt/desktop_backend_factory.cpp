#include "frontends/qt/desktop_backend_factory.h"

#include <cstdlib>
#include <string_view>

#include "platform/sim/sim_desktop_backend.h"
#include "platform/x11/x11_backend.h"

namespace nq {

namespace {

// Qt's offscreen platform shows nothing on any screen: the program then runs on
// the simulated desktop and leaves the real keyboard alone (tests, headless checks).
bool Offscreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string_view(platform) == "offscreen";
}

}  // namespace

bool DesktopAvailable(std::string* why) {
    return Offscreen() || x11::X11Backend::DisplayAvailable(why);
}

DesktopBackendChoice CreateDesktopBackend() {
    if (Offscreen()) {
        return {std::make_unique<sim::SimDesktopBackend>(),
                "Running offscreen: the keypad keys are not captured and nothing is typed."};
    }
    std::string error;
    auto backend = x11::X11Backend::Open(&error);
    if (!backend) {
        return {nullptr, error};
    }
    return {std::move(backend), {}};
}

}  // namespace nq
