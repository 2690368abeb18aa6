#pragma once

#include <memory>
#include <string>

#include "platform/desktop_backend.h"

namespace nq {

struct DesktopBackendChoice {
    std::unique_ptr<DesktopBackend> backend;
    // Empty for a real desktop; otherwise a sentence telling the user what is missing.
    std::string limitation;
};

// The desktop services the program runs on.
DesktopBackendChoice CreateDesktopBackend();

}  // namespace nq
