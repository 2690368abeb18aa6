#include "platform/x11/guard/keyboard_guardian.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sstream>
#include <thread>

#include "platform/x11/x11_keymap_write.h"

namespace nq::x11 {

void KeyboardGuardian::Read(const std::string& bytes) {
    pending += bytes;
    std::string::size_type end;
    while ((end = pending.find('\n')) != std::string::npos) {
        Note(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    if (pending.size() > 256) {
        pending.clear();  // no note is this long: garbage
    }
}

void KeyboardGuardian::Note(const std::string& line) {
    std::istringstream in(line);
    char kind = 0;
    unsigned long a = 0;
    unsigned long b = 0;
    if (!(in >> kind >> a)) {
        return;
    }
    switch (kind) {
        case 'Q':
            cleanedUp = true;
            break;
        case 'M':
            marker = static_cast<Window>(a);
            break;
        case 'N':
            numLockAtStart = a != 0 ? 1 : 0;
            break;
        case 'P':
            if (a > 7 && a < 256) {
                pressed.set(a);
            }
            break;
        case 'B':
            if (a > 7 && a < 256 && (in >> b)) {
                bound[static_cast<KeyCode>(a)] = static_cast<KeySym>(b);
            }
            break;
        default:
            break;
    }
}

bool KeyboardGuardian::WaitForProgramGone(std::chrono::milliseconds limit) {
    if (marker == 0) {
        return true;  // it died before it could say: nothing of it to wait for
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The server frees the window when it closes the connection, after the
        // last request of it that it will ever run.
        XWindowAttributes attributes;
        if (XGetWindowAttributes(dpy, marker, &attributes) == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void KeyboardGuardian::Undo() {
    // Keys first, while they still type what they typed. Only keys the server
    // shows down get a release; and one of a key that XTEST does not hold down
    // (the user's own, on the keyboard) goes nowhere.
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    for (unsigned code = 8; code < 256; ++code) {
        if (pressed.test(code) && (keys[code / 8] & (1 << (code % 8))) != 0) {
            XTestFakeKeyEvent(dpy, code, False, 0);
        }
    }
    XSync(dpy, False);

    // NumLock next: one request, where the user feels it first.
    const unsigned numLockMask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    XkbStateRec state{};
    if (numLockAtStart >= 0 && numLockMask != 0 &&
        XkbGetState(dpy, XkbUseCoreKbd, &state) == Success) {
        const bool on = (state.locked_mods & numLockMask) != 0;
        if (on != (numLockAtStart == 1)) {
            XkbLockModifiers(dpy, XkbUseCoreKbd, numLockMask,
                             numLockAtStart == 1 ? numLockMask : 0);
        }
    }
    XFlush(dpy);

    // The spare keys last: a keymap change makes every client read the keymap again.
    // One is emptied only while it still types just what we bound it to: a change
    // someone else made since is theirs.
    std::map<KeyCode, KeySym> emptied;
    for (const auto& [code, sym] : bound) {
        if (ServerKeyHoldsOnly(dpy, code, sym)) {
            emptied[code] = NoSymbol;
        }
    }
    if (!emptied.empty() && WriteKeys(dpy, emptied)) {
        AnnounceNewKeyboard(dpy);
        XSync(dpy, False);
        RefreshNumLock(dpy, numLockMask);
    }
    XSync(dpy, False);
}

}  // namespace nq::x11
