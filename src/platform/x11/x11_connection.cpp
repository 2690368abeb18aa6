// Qt first: Xlib defines macros (Bool, Status) that clash with its headers.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include "platform/x11/x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <cstdlib>
#include <vector>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

namespace {

std::string NoDisplayMessage() {
    const char* name = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!name || !*name) && wayland && *wayland) {
        return "Numquill needs an X11 session (or XWayland applications); no X display "
               "could be opened.";
    }
    if (!name || !*name) {
        return "Numquill needs an X11 desktop session; no X display is set (DISPLAY is "
               "empty).";
    }
    return std::string("Numquill could not open the X display \"") + name +
           "\"; it needs an X11 desktop session.";
}

}  // namespace

std::unique_ptr<Connection> Connection::Open(std::string* error) {
    std::unique_ptr<Connection> connection(new Connection);
    std::string message;
    if (!connection->Init(&message)) {
        if (error) {
            *error = message;
        }
        return nullptr;
    }
    return connection;
}

bool Connection::Probe(std::string* error) {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        if (error) {
            *error = NoDisplayMessage();
        }
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

// Opens the display and checks the extensions before creating anything on the server. A failure
// may leave the object half set up; Open then deletes it, and the destructor handles a null
// display or a missing window.
bool Connection::Init(std::string* error) {
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    display = XkbOpenDisplay(nullptr, &xkbEventBase, nullptr, &major, &minor, &reason);
    if (!display) {
        *error = reason == XkbOD_ConnectionRefused || reason == XkbOD_Success
                     ? NoDisplayMessage()
                     : "The X server has no keyboard extension (XKB), which Numquill needs.";
        return false;
    }
    // Installed before the first requests that can fail, as Xlib's default handler ends the
    // process on a protocol error.
    InstallErrorHandler(display);
    root = DefaultRootWindow(display);

    int event = 0;
    int err = 0;
    int xtestMajor = 0;
    int xtestMinor = 0;
    if (!XTestQueryExtension(display, &event, &err, &xtestMajor, &xtestMinor)) {
        *error = "The X server has no XTEST extension, which Numquill needs to type.";
        return false;
    }
    if (!XFixesQueryExtension(display, &xfixesEventBase, &err)) {
        *error =
            "The X server has no XFIXES extension, which Numquill needs for the "
            "clipboard.";
        return false;
    }
    int fixesMajor = 5;
    int fixesMinor = 0;
    XFixesQueryVersion(display, &fixesMajor, &fixesMinor);
    int xiEvent = 0;
    int xiMajor = 2;
    int xiMinor = 2;
    // The server writes the version it will speak into the two variables, so they are compared
    // after the call: 2.0 gives 20 and is refused, 2.1 gives 21 and passes.
    if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &xiEvent, &err) ||
        XIQueryVersion(display, &xiMajor, &xiMinor) != Success || (xiMajor * 10 + xiMinor) < 21) {
        *error =
            "The X server has no XInput 2.1 extension, which Numquill needs to see "
            "keys being let go.";
        return false;
    }

    XSetWindowAttributes attributes{};
    // ServerTime waits for a property notice on this window and would hang without this mask.
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow(display, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                           CopyFromParent, CWEventMask, &attributes);
    XStoreName(display, window, "Numquill selection window");
    timestampAtom = Intern("_NUMQUILL_TIMESTAMP");

    if (!QCoreApplication::instance()) {
        *error = "The X11 backend needs a running Qt application object.";
        return false;
    }
    // Parent of the notifier and receiver of the connections below: deleting it ends every
    // callback that captured this.
    context = std::make_unique<QObject>();
    auto* notifier =
        new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, context.get());
    QObject::connect(notifier, &QSocketNotifier::activated, context.get(), [this] { Dispatch(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context.get(),
                         [this] { Dispatch(); });
    }
    XFlush(display);
    return true;
}

Connection::~Connection() {
    // Goes first, so that neither the notifier nor a posted Dispatch can run on a closed display.
    context.reset();
    if (display) {
        if (window) {
            XDestroyWindow(display, window);
        }
        XCloseDisplay(display);
        ForgetDisplay(display);
    }
}

Atom Connection::Intern(const char* name) {
    // False lets the server create an atom that does not exist yet, so targets can be named before
    // another client has used them.
    return XInternAtom(display, name, False);
}

std::string Connection::AtomName(Atom atom) {
    if (atom == None) {
        return {};
    }
    ErrorTrap trap(display);  // an unknown atom is BadAtom
    char* name = XGetAtomName(display, atom);
    if (!name) {
        return {};
    }
    std::string result(name);
    XFree(name);
    return result;
}

int Connection::AddListener(Listener listener) {
    const int id = nextListener++;
    // Ids only rise and the map is sorted by them, so listeners run in the order they were added.
    // The shared pointer lets Dispatch keep a listener alive while it runs, even if it removes
    // itself.
    listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void Connection::RemoveListener(int id) {
    listeners.erase(id);
}

void Connection::Dispatch() {
    // XPending flushes first, and with the XCB-based Xlib every flush also reads
    // what has arrived: it returns 0 only when nothing is left, written or read.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // XInput 2 events carry their data separately. It is fetched once for the listeners and
        // freed after the last one, so a listener must copy what it wants to keep.
        const bool cookie = event.type == GenericEvent && XGetEventData(display, &event.xcookie);
        // A listener may remove itself or others while we go round.
        std::vector<std::pair<int, std::shared_ptr<Listener>>> current(listeners.begin(),
                                                                       listeners.end());
        for (auto& [id, listener] : current) {
            // The copied list may hold a listener that an earlier one has just removed, and that
            // one must not be called. One added meanwhile first sees the next event.
            if (listeners.count(id)) {
                (*listener)(event);
            }
        }
        if (cookie) {
            XFreeEventData(display, &event.xcookie);
        }
    }
}

void Connection::EndOfCalls() {
    XFlush(display);  // which may read events too
    // QueuedAlready looks at Xlib's queue without touching the socket. One posted Dispatch is
    // enough, since it drains the whole queue.
    if (dispatchPosted || XEventsQueued(display, QueuedAlready) == 0) {
        return;
    }
    dispatchPosted = true;
    // Queued rather than called directly, so listeners do not run in the middle of the caller's
    // own work, such as a GetText that is just returning.
    QMetaObject::invokeMethod(
        context.get(),
        [this] {
            // Cleared before dispatching, so that a listener whose calls leave new events behind
            // can post another turn.
            dispatchPosted = false;
            Dispatch();
        },
        Qt::QueuedConnection);
}

void Connection::WaitAndDispatch(int timeoutMs) {
    // Events already in Xlib's queue do not make the socket readable, so polling without this look
    // could sleep through them.
    if (XPending(display) == 0) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }
    Dispatch();
}

Time Connection::ServerTime() {
    // Appending nothing leaves the property as it is but still raises a PropertyNotify, which
    // carries the server's time.
    XChangeProperty(display, window, timestampAtom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    // The server always answers a property change at once: this waits for the
    // server only, never for another client.
    XIfEvent(
        display, &event,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* self = reinterpret_cast<const Connection*>(arg);
            // Takes only our own notice out of the queue. Other events read while waiting stay
            // there in order, which is why callers end their batch with EndOfCalls. The test must
            // not call Xlib itself, as XIfEvent runs it while holding the display.
            return e->type == PropertyNotify && e->xproperty.window == self->window &&
                   e->xproperty.atom == self->timestampAtom;
        },
        reinterpret_cast<XPointer>(this));
    return event.xproperty.time;
}

}  // namespace nq::x11
