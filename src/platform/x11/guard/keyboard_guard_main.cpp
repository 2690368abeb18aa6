// numquill-keyboard-guard DISPLAY: started by Numquill with a socket on its standard
// input.
// It waits for that socket to close, which happens however Numquill ends, and then
// leaves the keyboard as the user had it (see KeyboardGuardian). Nothing of Qt: it
// must stay small, as it runs beside the program all session.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/x11/guard/keyboard_guardian.h"

namespace {

// Errors are expected (the window of a program that is gone) and never fatal.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The X server went away: nothing is left to undo.
int ServerGone(Display*) {
    _exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Our first process ends at once (the program reaps it); the guard goes on in
    // a session of its own, out of the reach of the terminal's and the program's
    // group signals, and holds nothing of the program's but the socket.
    if (const pid_t child = fork(); child != 0) {
        return child < 0 ? 1 : 0;
    }
    setsid();
    closefrom(3);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGINT, SIG_IGN);

    Display* dpy = XOpenDisplay(argc > 1 ? argv[1] : nullptr);
    if (dpy == nullptr) {
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(ServerGone);
    nq::x11::KeyboardGuardian guardian(dpy);

    pollfd fds[2] = {{0, POLLIN, 0}, {ConnectionNumber(dpy), POLLIN, 0}};
    char buffer[4096];
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            continue;  // EINTR
        }
        if (fds[1].revents != 0) {
            // Nothing is asked of the server between undos; this notices it closing.
            while (XPending(dpy) > 0) {
                XEvent event;
                XNextEvent(dpy, &event);
            }
        }
        if (fds[0].revents != 0) {
            const ssize_t got = read(0, buffer, sizeof buffer);
            if (got > 0) {
                guardian.Read(std::string(buffer, static_cast<std::size_t>(got)));
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;  // the program is gone (or closed us at its end)
        }
    }
    if (guardian.ProgramCleanedUp()) {
        XCloseDisplay(dpy);
        return 0;
    }
    // A connection still open after this long is held by something else (a child
    // the program forked): undo anyway.
    guardian.WaitForProgramGone(std::chrono::milliseconds(800));
    guardian.Undo();
    XCloseDisplay(dpy);
    return 0;
}
