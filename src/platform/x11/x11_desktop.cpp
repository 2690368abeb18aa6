/*
 * Answers questions about the focused window, the keyboard group, NumLock and key repeat through
 * requests on one shared connection. Each public method opens a CallBatch, and those that query
 * windows also open an ErrorTrap, since a window can vanish between two requests; a failed query
 * then ends in a fallback value. ForegroundWindow does the most work: it takes the input focus and
 * searches the window tree, upwards first and then downwards. HasWmState and ClientBelow open
 * neither batch nor trap, so they count on the caller's.
 */
#include "platform/x11/x11_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

X11Desktop::X11Desktop(Connection& connection, Keymap& keymap, NumLockLock& numLock)
    : connection(connection),
      keymap(keymap),
      numLock(numLock),
      wmState(connection.Intern("WM_STATE")),
      wmPid(connection.Intern("_NET_WM_PID")) {}

bool X11Desktop::HasWmState(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no content: only the property's type matters here. A missing property
    // also returns Success, but with type None.
    const int status = XGetWindowProperty(connection.Dpy(), window, wmState, 0, 0, False,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    // Xlib allocates a buffer even for zero items, so it has to be freed here too.
    if (data) {
        XFree(data);
    }
    return status == Success && type != None;
}

// Depth-first search in which depth counts the levels still allowed below window: with 3, the
// window and three generations under it are tested. The window is tested before the depth, so the
// last level still counts.
Window X11Desktop::ClientBelow(Window window, int depth) {
    if (HasWmState(window)) {
        return window;
    }
    if (depth == 0) {
        return 0;
    }
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection.Dpy(), window, &rootReturn, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    // XQueryTree lists children from bottom to top, so counting down visits the topmost first.
    // With 3 children i takes 2, 1, 0; with none the body never runs.
    for (unsigned i = count; i-- > 0 && !found;) {  // topmost first
        found = ClientBelow(children[i], depth - 1);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

WindowId X11Desktop::ForegroundWindow() {
    const Connection::CallBatch batch(connection);
    Display* dpy = connection.Dpy();
    ErrorTrap trap(dpy);  // the focus may vanish while we walk
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    // PointerRoot is a special value, not a window, so it must be handled before the walk below
    // uses focus as one.
    if (focus == PointerRoot) {
        // No focus of its own (no window manager): keys go to the window under
        // the pointer.
        Window rootReturn = 0;
        Window child = 0;
        int x = 0;
        int y = 0;
        unsigned mask = 0;
        // The child is the root's direct child under the pointer, often a frame, hence the search
        // below it. The coordinates are not used.
        if (!XQueryPointer(dpy, connection.Root(), &rootReturn, &child, &x, &y, &x, &y, &mask) ||
            child == None) {
            return 0;
        }
        const Window client = ClientBelow(child, 3);
        return client ? client : child;
    }
    if (focus == None || focus == connection.Root()) {
        return 0;
    }
    // A toolkit may focus a child of its window: walk up to the client window.
    for (Window w = focus; w && w != connection.Root();) {
        if (HasWmState(w)) {
            return w;
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // The window went away during the walk: the focus itself is the best answer left.
        if (!XQueryTree(dpy, w, &rootReturn, &parent, &children, &count)) {
            return focus;
        }
        if (children) {
            XFree(children);
        }
        w = parent;
    }
    // A window manager may focus its frame: the client is below it.
    const Window client = ClientBelow(focus, 3);
    return client ? client : focus;
}

bool X11Desktop::IsOwnWindow(WindowId window) {
    if (window == 0) {
        return false;
    }
    const Connection::CallBatch batch(connection);
    ErrorTrap trap(connection.Dpy());
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(connection.Dpy(), static_cast<Window>(window), wmPid, 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data);
    bool own = false;
    // A property of another type comes back as Success with no items, so the item count is checked
    // before the value is read.
    if (status == Success && data != nullptr && format == 32 && items == 1) {
        // Format 32 properties come as longs, whatever their size on the wire.
        own = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data)) == getpid();
    }
    if (data) {
        XFree(data);
    }
    return own;
}

std::string X11Desktop::WindowClassName(WindowId window) {
    const Connection::CallBatch batch(connection);
    if (window == 0) {
        return {};
    }
    ErrorTrap trap(connection.Dpy());
    XClassHint hint{};
    if (!XGetClassHint(connection.Dpy(), static_cast<Window>(window), &hint)) {
        return {};
    }
    // Copied before the frees below, as both strings belong to Xlib's allocation.
    std::string name = hint.res_class ? hint.res_class : "";
    if (hint.res_name) {
        XFree(hint.res_name);
    }
    if (hint.res_class) {
        XFree(hint.res_class);
    }
    return name;
}

LayoutId X11Desktop::ForegroundLayout() {
    const Connection::CallBatch batch(connection);
    return static_cast<LayoutId>(keymap.CurrentGroup()) + 1;
}

std::string X11Desktop::LayoutLanguageName(LayoutId layout) {
    const Connection::CallBatch batch(connection);
    // Ids run from 1 to 4, matching indexes 0 to 3 of the names array; 0 would otherwise read
    // before its start.
    if (layout < 1 || layout > XkbNumKbdGroups) {
        return {};
    }
    Display* dpy = connection.Dpy();
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc) {
        return {};
    }
    std::string name;
    if (XkbGetNames(dpy, XkbGroupNamesMask, desc) == Success && desc->names) {
        name = connection.AtomName(desc->names->groups[layout - 1]);
    }
    // True frees the whole description, names included, whatever the component mask says.
    XkbFreeKeyboard(desc, 0, True);
    return name;
}

bool X11Desktop::IsNumLockOn() {
    const Connection::CallBatch batch(connection);
    return numLock.IsOn();
}

void X11Desktop::SetNumLockState(bool on) {
    const Connection::CallBatch batch(connection);
    numLock.Set(on);
}

KeyRepeat X11Desktop::KeyboardRepeat() {
    const Connection::CallBatch batch(connection);
    unsigned delay = 0;
    unsigned interval = 0;
    KeyRepeat repeat;
    // A failed call or a zero value leaves KeyRepeat's own defaults in place.
    if (XkbGetAutoRepeatRate(connection.Dpy(), XkbUseCoreKbd, &delay, &interval) && delay > 0 &&
        interval > 0) {
        repeat.delayMs = static_cast<int>(delay);
        repeat.intervalMs = static_cast<int>(interval);
    }
    return repeat;
}

}  // namespace nq::x11
