/*
 * Reads the lock from the core keyboard's XKB state and sets it through the modifier bits that the
 * keymap gives for NumLock.
 */
#include "platform/x11/x11_num_lock.h"

namespace nq::x11 {

bool NumLockLock::IsOn() {
    XkbStateRec state{};
    if (XkbGetState(connection.Dpy(), XkbUseCoreKbd, &state) != Success) {
        return false;
    }
    return (state.locked_mods & keymap.NumLockMask()) != 0;
}

void NumLockLock::Set(bool on) {
    const unsigned mask = keymap.NumLockMask();
    XkbLockModifiers(connection.Dpy(), XkbUseCoreKbd, mask, on ? mask : 0);
    XFlush(connection.Dpy());
    // Counted even when the lock was already in that state.
    ++changes;
}

}  // namespace nq::x11
