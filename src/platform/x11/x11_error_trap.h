#pragma once

#include <X11/Xlib.h>

namespace nq::x11 {

// Xlib reports protocol errors through one process-wide handler, and its default
// handler ends the program. Our displays get a handler that ignores stray errors
// (a window that vanished while we looked at it) and hands them to the innermost
// trap while one is open, so a caller can learn whether its requests failed.
void InstallErrorHandler(Display* display);
void ForgetDisplay(Display* display);

// Collects the errors caused by the requests sent on one display while it lives.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; the error code
    // of the first one that failed, 0 when none did.
    int Sync();

  private:
    friend int HandleError(Display* display, XErrorEvent* error);

    Display* display;
    unsigned long firstSerial;
    int firstError = 0;
    ErrorTrap* outer;
};

}  // namespace nq::x11
