/*
 * Acts on the keyboard of an X display over a separate connection. Down and Up look a key name up
 * in the server's XKB map and send its keycode through XTEST, while the lock setters change the
 * XKB state directly without any key. Key events are only flushed, so the server may handle them
 * after the call returns; the setters wait for it with XSync.
 */
#include "support/fake_user.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

namespace nq::test {

FakeUser::FakeUser(const std::string& display) : dpy(XOpenDisplay(display.c_str())) {}

FakeUser::~FakeUser() {
    if (dpy) {
        XCloseDisplay(dpy);
    }
}

KeyCode FakeUser::Code(const char* xkbName) const {
    XkbDescPtr desc = XkbGetMap(dpy, 0, XkbUseCoreKbd);
    KeyCode code = 0;
    if (desc && XkbGetNames(dpy, XkbKeyNamesMask, desc) == Success) {
        for (int k = desc->min_key_code; k <= desc->max_key_code; ++k) {
            // XKB names are four bytes, padded with zeros but not terminated when full, as in
            // "SPCE", hence the bounded compare.
            if (std::strncmp(desc->names->keys[k].name, xkbName, XkbKeyNameLength) == 0) {
                code = static_cast<KeyCode>(k);
                break;
            }
        }
    }
    if (desc) {
        XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
    }
    return code;
}

void FakeUser::Down(const char* xkbName) {
    XTestFakeKeyEvent(dpy, Code(xkbName), True, CurrentTime);
    XFlush(dpy);
}

void FakeUser::Up(const char* xkbName) {
    XTestFakeKeyEvent(dpy, Code(xkbName), False, CurrentTime);
    XFlush(dpy);
}

namespace {

unsigned LockedMods(Display* dpy) {
    XkbStateRec state{};
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    return state.locked_mods;
}

}  // namespace

bool FakeUser::NumLockOn() {
    // The modifier bit of NumLock depends on the keymap, so it is looked up; Caps Lock has the
    // fixed LockMask.
    return (LockedMods(dpy) & XkbKeysymToModifiers(dpy, XK_Num_Lock)) != 0;
}

void FakeUser::SetNumLock(bool on) {
    const unsigned mask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    // The mask picks the bits to change and the last argument gives their values, so other locks
    // stay as they are.
    XkbLockModifiers(dpy, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(dpy, False);
}

bool FakeUser::CapsLockOn() {
    return (LockedMods(dpy) & LockMask) != 0;
}

void FakeUser::SetCapsLock(bool on) {
    XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(dpy, False);
}

void FakeUser::LockGroup(int group) {
    XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(dpy, False);
}

}  // namespace nq::test
