/*
 * Combines two signs that an application is done with earlier input: an answered ping, then a main
 * thread seen waiting in its event loop. Wait checks both under one deadline, while Busy looks at
 * the event loop state alone. Both start from Describe, which caches what it learned about the
 * last window asked for. Pings leave on the main connection, so that they queue behind the keys,
 * and answers are read on a second connection opened by the first Wait that needs it.
 */
#include "platform/x11/x11_keys_handled_wait.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_property.h"
#include "platform/xdg/event_loop_state.h"

namespace nq::x11 {

namespace {

int MsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return static_cast<int>(std::max<long long>(0, left));
}

std::string HostName() {
    // The last byte stays zero, so a name that fills the buffer is still terminated.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

}  // namespace

void KeysHandledWait::DisplayCloser::operator()(Display* display) const {
    XCloseDisplay(display);
}

KeysHandledWait::KeysHandledWait(Connection& connection)
    : connection(connection),
      ping{connection.Intern("WM_PROTOCOLS"), connection.Intern("_NET_WM_PING")},
      pidAtom(connection.Intern("_NET_WM_PID")) {}

KeysHandledWait::~KeysHandledWait() = default;

// Asks the server only when the window differs from the last one. The result refers to the shared
// member, so a call for another window changes it under the caller.
const KeysHandledWait::Target& KeysHandledWait::Describe(Window window) {
    if (window == target.window) {
        return target;
    }
    Display* dpy = connection.Dpy();
    ErrorTrap trap(dpy);  // the window may be gone
    // Reset before anything is read, so that a failed lookup leaves pid 0 and no ping support
    // instead of the previous window's values.
    target = Target{window};
    const auto protocols = WmProtocols(dpy, window);
    target.answersPings =
        std::find(protocols.begin(), protocols.end(), ping.ping) != protocols.end();
    // A process id means something only on the machine the window's client runs on.
    XTextProperty machine{};
    bool local = false;
    if (XGetWMClientMachine(dpy, window, &machine)) {
        local =
            machine.value && machine.format == 8 &&
            std::string(reinterpret_cast<const char*>(machine.value), machine.nitems) == HostName();
        XFree(machine.value);
    }
    const auto pid = ReadProperty(dpy, window, pidAtom, false);
    if (local && pid && pid->type == XA_CARDINAL && pid->format == 32 && pid->Items() == 1) {
        long value = 0;
        // Xlib stores a 32-bit item as a long, so a whole long is copied and then narrowed.
        std::memcpy(&value, pid->bytes.data(), sizeof value);
        target.pid = static_cast<int>(value);
    }
    return target;
}

// An Unknown state counts as not busy, and so does a window without a local process id.
bool KeysHandledWait::Busy(Window window) {
    const Target& app = Describe(window);
    return app.pid > 0 && MainThreadEventLoopState(app.pid) == EventLoopState::Busy;
}

bool KeysHandledWait::Wait(Window window) {
    // Taken before Describe, so that its round trips count against the limit too.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kLimitMs);
    const Target& app = Describe(window);
    if (!app.answersPings || app.pid <= 0) {
        return false;
    }
    if (!answers) {
        answers.reset(XOpenDisplay(DisplayString(connection.Dpy())));
        if (!answers) {
            return false;
        }
    }
    // The root's events are heard only while waiting: unread, they would pile up.
    const Window root = DefaultRootWindow(answers.get());
    XSelectInput(answers.get(), root, SubstructureNotifyMask);
    // The server must have processed the selection before the ping leaves on the other connection,
    // or the answer could pass unheard.
    XSync(answers.get(), False);
    const bool answered = AnswersPing(window, deadline);
    XSelectInput(answers.get(), root, NoEventMask);
    XSync(answers.get(), True);  // and what came meanwhile is dropped
    if (!answered) {
        return false;
    }
    // Uses what the ping left of the limit: after an answer at 300 ms, about 700 ms remain for
    // polling.
    while (Clock::now() < deadline) {
        switch (MainThreadEventLoopState(app.pid)) {
            case EventLoopState::Waiting:
                return true;
            case EventLoopState::Unknown:
                return false;
            case EventLoopState::Busy:
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                break;
        }
    }
    return false;
}

bool KeysHandledWait::AnswersPing(Window window, Clock::time_point deadline) {
    // Sent after the keys on the same connection, the ping reaches the window after them.
    ping.Send(connection.Dpy(), window, ++lastSerial);
    return WaitForPong(window, lastSerial, deadline);
}

bool KeysHandledWait::WaitForPong(Window window, long serial, Clock::time_point deadline) {
    Display* dpy = answers.get();
    for (;;) {
        // Events already in Xlib's queue no longer make the socket readable, so the queue is
        // emptied before poll may sleep.
        while (XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (ping.IsAnswer(event, serial) &&
                event.xclient.data.l[2] == static_cast<long>(window)) {
                return true;
            }
        }
        const int left = MsLeft(deadline);
        if (left <= 0) {
            return false;
        }
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        // The result is not needed: after data, a timeout or a signal, the loop looks at the queue
        // and the clock again.
        poll(&fd, 1, left);
    }
}

}  // namespace nq::x11
