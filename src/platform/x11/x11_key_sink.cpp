#include "platform/x11/x11_key_sink.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/virtual_keys.h"
#include "platform/x11/x11_virtual_keys.h"

namespace nq::x11 {

X11KeySink::X11KeySink(Connection& connection, Keymap& keymap, X11KeySource& source)
    : connection(connection),
      keymap(keymap),
      source(source),
      spares(connection, keymap, {XK_space, XK_BackSpace, XK_Return}) {}

void X11KeySink::SendKey(int vk, int flags) {
    Display* dpy = connection.Dpy();
    const bool down = (flags & vk::KeyUpFlag) == 0;
    if (vk == vk::NumLock) {
        if (down) {
            XkbStateRec state{};
            XkbGetState(dpy, XkbUseCoreKbd, &state);
            const unsigned mask = keymap.NumLockMask();
            XkbLockModifiers(dpy, XkbUseCoreKbd, mask, (state.locked_mods & mask) ? 0 : mask);
            XFlush(dpy);
        }
        return;
    }
    const KeySym sym = VkToKeysym(vk);
    if (sym == NoSymbol) {
        return;
    }
    auto send = [&](KeyCode code) {
        XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
        if (!down) {
            source.ExpectOwnRelease(code);
        }
    };
    if (const KeyCode spare = spares.CodeFor(sym)) {
        send(spare);
    } else if (const KeyCode code = keymap.CodeOfKeysym(sym, keymap.CurrentGroup())) {
        if (sym == XK_space || sym == XK_BackSpace || sym == XK_Return) {
            source.WithoutGrab(code, [&] { send(code); });  // no spare key was free
        } else {
            send(code);
        }
    }
    XFlush(dpy);
}

int X11KeySink::VkKeyScan(char32_t c) const {
    const KeySym sym = CharToKeysym(c);
    const int group = keymap.CurrentGroup();
    const auto found = keymap.Find(sym, group);
    if (!found) {
        return -1;
    }
    const int key = KeysymToVk(keymap.BaseKeysym(found->code, group));
    if (key < 0) {
        return -1;
    }
    int mods = 0;
    for (unsigned bit = 1; bit <= Mod5Mask; bit <<= 1) {
        if (!(found->mods & bit)) {
            continue;
        }
        switch (bit) {
            case ShiftMask:
                mods |= vk::ShiftBit;
                break;
            case ControlMask:
                mods |= vk::CtrlBit;
                break;
            case Mod1Mask:
                mods |= vk::AltBit;
                break;
            case Mod5Mask:
                mods |= vk::CtrlBit | vk::AltBit;
                break;  // AltGr
            default:
                return -1;  // a modifier no virtual key stands for
        }
    }
    return (mods << 8) | key;
}

}  // namespace nq::x11
