/*
 * Fetches the foreground window's selected text in two asynchronous steps. Request pings the
 * window and returns at once; when OnEvent sees the answer, it starts the conversion of PRIMARY,
 * whose callback fills the text that Result hands out. The ping serial links the steps, so that a
 * newer ping makes older answers and conversions void.
 */
#include "platform/x11/x11_selected_text.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_property.h"

namespace nq::x11 {

X11SelectedText::X11SelectedText(Connection& connection, X11Desktop& desktop)
    : connection(connection),
      desktop(desktop),
      reader(connection, XA_PRIMARY),
      ping{connection.Intern("WM_PROTOCOLS"), connection.Intern("_NET_WM_PING")},
      takeFocus(connection.Intern("WM_TAKE_FOCUS")),
      utf8(connection.Intern("UTF8_STRING")) {
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
}

X11SelectedText::~X11SelectedText() {
    connection.RemoveListener(listener);
    // The root's event mask belongs to the shared connection and would otherwise outlast this
    // object.
    if (pinging) {
        Listen(false);
    }
}

bool X11SelectedText::IsOwnToolkitWriter(Window window) {
    // Only Writer's text is known to set PRIMARY from every keyboard selection.
    if (desktop.WindowClassName(window) != "libreoffice-writer") {
        return false;
    }
    ErrorTrap trap(connection.Dpy());
    const auto protocols = WmProtocols(connection.Dpy(), window);
    const auto lists = [&](Atom protocol) {
        return std::find(protocols.begin(), protocols.end(), protocol) != protocols.end();
    };
    // A window that lists both protocols, or no ping, does not qualify.
    return lists(ping.ping) && !lists(takeFocus);
}

bool X11SelectedText::Readable() {
    const Connection::CallBatch batch(connection);
    const auto window = static_cast<Window>(desktop.ForegroundWindow());
    if (window == 0) {
        return false;
    }
    // The verdict is kept per window, so repeated calls for the same one skip reading its class
    // and protocols.
    if (window != known) {
        knownReadable = IsOwnToolkitWriter(window);
        known = window;
    }
    return knownReadable;
}

void X11SelectedText::Listen(bool on) {
    // The answer to a ping goes to the root window, for those who listen there.
    XSelectInput(connection.Dpy(), connection.Root(), on ? SubstructureNotifyMask : NoEventMask);
}

void X11SelectedText::Request() {
    const Connection::CallBatch batch(connection);
    text.reset();
    reader.CancelAll();
    const auto window = static_cast<Window>(desktop.ForegroundWindow());
    if (window == 0) {
        // There is no window to ask, so the result is ready at once instead of staying pending.
        text = std::string();
        return;
    }
    // If an earlier ping is still unanswered, the root is already being listened to; the raised
    // serial alone makes the old answer fail IsAnswer.
    if (!pinging) {
        Listen(true);
        pinging = true;
    }
    ping.Send(connection.Dpy(), window, ++pingSerial);
}

std::optional<std::string> X11SelectedText::Result() {
    const Connection::CallBatch batch(connection);
    reader.CheckStalled();
    return text;
}

void X11SelectedText::OnEvent(XEvent& event) {
    if (!pinging || !ping.IsAnswer(event, pingSerial)) {
        return;
    }
    pinging = false;
    Listen(false);
    // Everything we sent before the ping has run: PRIMARY now holds what it selected.
    const long serial = pingSerial;
    reader.Convert(utf8, [this, serial](std::optional<PropertyData> data) {
        // If request 6 began while request 5 was converting, 5 is compared with 6 here and the
        // text stays untouched.
        if (serial != pingSerial) {
            return;  // a later request has begun
        }
        // Missing data, or data not in 8-bit items, becomes an empty string, so that the request
        // still ends.
        text = data && data->format == 8 ? std::move(data->bytes) : std::string();
    });
}

}  // namespace nq::x11
