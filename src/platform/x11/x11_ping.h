#pragma once

#include <X11/Xlib.h>

namespace nq::x11 {

// A window manager's ping (_NET_WM_PING in WM_PROTOCOLS): the window's client
// sends it back to the root window once its event loop has come to it, so it
// tells how far the client has got with what was sent to it before. The serial
// tells our pings apart.
struct Ping {
    Atom protocols = None;  // WM_PROTOCOLS
    Atom ping = None;       // _NET_WM_PING

    // Sends the ping to the window (errors are trapped: it may be gone).
    void Send(Display* display, Window window, long serial) const;
    // Whether the event is the answer to the ping with that serial.
    bool IsAnswer(const XEvent& event, long serial) const;
};

}  // namespace nq::x11
