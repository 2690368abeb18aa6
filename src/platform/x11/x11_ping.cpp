/*
 * Builds pings and recognises their answers; IsAnswer compares the same fields that Send fills, so
 * the two must change together.
 */
#include "platform/x11/x11_ping.h"

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

void Ping::Send(Display* display, Window window, long serial) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = serial;
    // An answer is addressed to the root window, so this copy is what still tells which window it
    // came from.
    event.xclient.data.l[2] = static_cast<long>(window);
    ErrorTrap trap(display);
    // With an empty event mask, the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool Ping::IsAnswer(const XEvent& event, long serial) const {
    const XClientMessageEvent& answer = event.xclient;
    return event.type == ClientMessage && answer.message_type == protocols && answer.format == 32 &&
           static_cast<Atom>(answer.data.l[0]) == ping && answer.data.l[1] == serial;
}

}  // namespace nq::x11
