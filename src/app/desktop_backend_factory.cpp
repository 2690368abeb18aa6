#include "app/desktop_backend_factory.h"

#include "platform/x11/x11_backend.h"

namespace nq {

bool DesktopAvailable(std::string* why) { return x11::X11Backend::DisplayAvailable(why); }

DesktopBackendChoice CreateDesktopBackend() {
    std::string error;
    auto backend = x11::X11Backend::Open(&error);
    if (!backend) {
        return {nullptr, error};
    }
    return {std::move(backend), {}};
}

}  // namespace nq
