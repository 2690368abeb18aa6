#pragma once

#include <memory>
#include <string>

#include "platform/desktop_backend.h"

namespace nq {

struct DesktopBackendChoice {
    std::unique_ptr<DesktopBackend> backend;
    // Empty for a real desktop; otherwise a sentence telling the user what is missing
    // (and no backend: the program cannot run).
    std::string limitation;
};

// Whether the desktop the program works on is there; a sentence for the user when
// not. Asked before Qt starts, which could not start without it either.
bool DesktopAvailable(std::string* why);

// The desktop services the program runs on: the X11 desktop, or the simulated one
// on Qt's offscreen platform. Needs the Qt application object.
DesktopBackendChoice CreateDesktopBackend();

}  // namespace nq
