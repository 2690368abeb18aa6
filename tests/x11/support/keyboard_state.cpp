/*
 * Takes a snapshot of the server's keyboard and puts into words what a program left changed. Keys
 * down and held modifiers are reported whatever the user's snapshot says; NumLock and the keymap
 * are compared with it.
 */
#include "support/keyboard_state.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <sstream>

namespace nq::test {

KeyboardState KeyboardState::Read(Display* dpy) {
    KeyboardState state;
    int min = 0;
    int max = 0;
    XDisplayKeycodes(dpy, &min, &max);
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &perCode);
    if (syms != nullptr) {
        state.keymap.assign(syms, syms + (max - min + 1) * perCode);
        XFree(syms);
    }
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    for (int code = 0; code < 256; ++code) {
        // One bit for each keycode: code 38 is bit 6 of byte 4.
        if ((keys[code / 8] & (1 << (code % 8))) != 0) {
            state.down.push_back(code);
        }
    }
    XkbStateRec xkb{};
    XkbGetState(dpy, XkbUseCoreKbd, &xkb);
    // Locked modifiers are left out, so NumLock being on does not count as a held modifier.
    state.heldMods = xkb.base_mods | xkb.latched_mods;
    state.numLock = (xkb.locked_mods & XkbKeysymToModifiers(dpy, XK_Num_Lock)) != 0;
    return state;
}

std::string KeyboardState::Differences(const KeyboardState& user) const {
    std::ostringstream out;
    for (const int code : down) {
        out << "key " << code << " down; ";
    }
    if (heldMods != 0) {
        out << "modifiers 0x" << std::hex << heldMods << std::dec << " held; ";
    }
    if (numLock != user.numLock) {
        out << "NumLock " << (numLock ? "on" : "off") << "; ";
    }
    if (keymap != user.keymap) {
        out << "keymap changed; ";
    }
    return out.str();
}

}  // namespace nq::test
