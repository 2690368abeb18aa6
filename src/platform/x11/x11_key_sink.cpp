#include "platform/x11/x11_key_sink.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "platform/virtual_keys.h"
#include "platform/x11/x11_libreoffice.h"
#include "platform/x11/x11_virtual_keys.h"

namespace nq::x11 {

namespace {

// The ASCII punctuation marks (every mark the keypad types): their keysyms are their
// codes.
bool IsMarkKeysym(KeySym sym) {
    return sym > 0x20 && sym < 0x7F && !std::isalnum(static_cast<int>(sym));
}

std::vector<KeySym> MarkKeysyms() {
    std::vector<KeySym> syms;
    for (KeySym sym = 0x21; sym < 0x7F; ++sym) {
        if (IsMarkKeysym(sym)) {
            syms.push_back(sym);
        }
    }
    return syms;
}

// The modifier bits of a lookup result for a core modifier mask, -1 when a
// modifier has no virtual key.
int ModifierBits(unsigned mask) {
    int mods = 0;
    for (unsigned bit = 1; bit <= Mod5Mask; bit <<= 1) {
        if (!(mask & bit)) {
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
                return -1;
        }
    }
    return mods;
}

bool IsCommandModifier(KeySym sym) {
    return (sym >= XK_Control_L && sym <= XK_Control_R) || (sym >= XK_Meta_L && sym <= XK_Hyper_R);
}

// Whether the key types a character when pressed alone (or with Shift).
bool IsPrintable(KeySym sym) {
    return (sym >= XK_space && sym < 0xff00) || (sym >= XK_KP_Multiply && sym <= XK_KP_9) ||
           sym == XK_KP_Space || sym == XK_KP_Equal || (sym & 0xff000000) == 0x01000000;
}

// LibreOffice (Writer, Calc, ...) runs command keys after the characters typed
// behind them (under GTK 3; its own X11 toolkit is counted in too, which costs it
// a wait but keeps the rule to the window's class).
bool RunsCommandsLate(const std::string& windowClass) {
    return IsLibreOfficeClass(windowClass);
}

}  // namespace

X11KeySink::X11KeySink(Connection& connection, Keymap& keymap, X11KeySource& source,
                       NumLockLock& numLock, X11Desktop& desktop, KeyboardGuard& guard)
    : connection(connection),
      keymap(keymap),
      source(source),
      numLock(numLock),
      desktop(desktop),
      guard(guard),
      spares(connection, keymap, guard, {XK_space, XK_BackSpace, XK_Return}, MarkKeysyms(),
             [this](KeySym sym) {
                 // Wanted when a group of the keymap cannot type it plainly (groups
                 // past a key's own count wrap to its first ones).
                 for (int group = 0; group < XkbNumKbdGroups; ++group) {
                     if (!PlainKey(sym, group)) {
                         return true;
                     }
                 }
                 return false;
             }),
      handled(connection) {}

int X11KeySink::DelayBefore(KeyCode code, KeySym sym, bool down) {
    KeyPacing::Key key;
    key.code = code;
    key.down = down;
    key.modifier = IsModifierKey(sym);
    key.commandModifier = IsCommandModifier(sym);
    key.printable = IsPrintable(sym);
    return pacing.DelayBefore(key, KeyPacing::Clock::now(), [this] {
        const WindowId window = desktop.ForegroundWindow();
        // Still running unless seen done: a fixed wait covers what cannot be seen.
        return RunsCommandsLate(desktop.WindowClassName(window)) &&
               !handled.Wait(static_cast<Window>(window));
    });
}

bool X11KeySink::TargetBusy() {
    const WindowId window = desktop.ForegroundWindow();
    return RunsCommandsLate(desktop.WindowClassName(window)) &&
           handled.Busy(static_cast<Window>(window));
}

void X11KeySink::Send(KeyCode code, KeySym sym, bool down, int delayMs) {
    auto fake = [&] {
        // The server holds the event (and every later request of ours) back for
        // the delay; nothing waits here.
        if (down) {
            guard.Pressing(code);
        }
        XTestFakeKeyEvent(connection.Dpy(), code, down ? True : False,
                          static_cast<unsigned long>(delayMs));
        if (down) {
            source.ExpectOwnPress(code);
        } else {
            source.ExpectOwnRelease(code);
        }
    };
    if ((sym == XK_space || sym == XK_BackSpace || sym == XK_Return) && spares.CodeFor(sym) == 0) {
        source.WithoutGrab(code, fake);  // no spare key was free
    } else {
        fake();
    }
}

unsigned X11KeySink::OwnModifierMask() const {
    unsigned mask = 0;
    for (const auto& m : downModifiers) {
        mask |= XkbKeysymToModifiers(connection.Dpy(), m.sym);
    }
    return mask;
}

void X11KeySink::SendKey(int vk, int flags) {
    const Connection::CallBatch batch(connection);
    Display* dpy = connection.Dpy();
    const bool down = (flags & vk::KeyUpFlag) == 0;
    if (vk == vk::NumLock) {
        if (down) {
            numLock.Toggle();  // what a press of the key does
        }
        return;
    }
    const KeySym sym = VkToKeysym(vk);
    if (sym == NoSymbol) {
        return;
    }
    if (sym == XK_Control_L || sym == XK_Control_R) {
        controlDown = down;
    } else if (sym == XK_v && down && controlDown) {
        connection.NotePasteSent();
    }
    // Only our own Space, BackSpace and Return: a mark's spare key types the mark alone,
    // whatever the modifiers sent with it.
    const bool ownKey = sym == XK_space || sym == XK_BackSpace || sym == XK_Return;
    KeyCode code = ownKey ? spares.CodeFor(sym) : 0;
    if (code == 0) {
        code = keymap.CodeOfKeysym(sym, keymap.CurrentGroup());
    }
    if (code == 0) {
        return;
    }
    if (IsModifierKey(sym)) {
        if (down) {
            heldModifiers.push_back({code, sym});  // goes down with the next key
            return;
        }
        const auto held = std::find_if(heldModifiers.begin(), heldModifiers.end(),
                                       [&](const HeldModifier& m) { return m.code == code; });
        if (held != heldModifiers.end()) {
            heldModifiers.erase(held);  // it modified nothing: it never went down
            return;
        }
        Send(code, sym, false, DelayBefore(code, sym, false));
        const auto sent = std::find_if(downModifiers.begin(), downModifiers.end(),
                                       [&](const HeldModifier& m) { return m.code == code; });
        if (sent != downModifiers.end()) {
            downModifiers.erase(sent);
        }
        source.SetOwnModifiers(OwnModifierMask());
        XFlush(dpy);
        return;
    }
    // The modifiers count for the key's own wait (Ctrl makes a character a
    // command), and the first of them carries that wait.
    for (const auto& m : heldModifiers) {
        DelayBefore(m.code, m.sym, true);
    }
    int delayMs = DelayBefore(code, sym, down);
    if (!heldModifiers.empty()) {
        downModifiers.insert(downModifiers.end(), heldModifiers.begin(), heldModifiers.end());
        source.SetOwnModifiers(OwnModifierMask());
    }
    for (const auto& m : heldModifiers) {
        Send(m.code, m.sym, true, delayMs);
        delayMs = 0;
    }
    heldModifiers.clear();
    Send(code, sym, down, delayMs);
    XFlush(dpy);
}

std::optional<Keymap::KeyForSym> X11KeySink::PlainKey(KeySym sym, int group) const {
    for (const auto& found : keymap.FindAll(sym, group)) {
        if ((found.mods & ~static_cast<unsigned>(ShiftMask)) != 0) {
            continue;
        }
        // Sent by its virtual-key code, the key is found again by that code's keysym:
        // it must come back to this very key.
        const int key = KeysymToVk(keymap.BaseKeysym(found.code, group));
        if (key >= 0 && keymap.CodeOfKeysym(VkToKeysym(key), group) == found.code) {
            return found;
        }
    }
    return std::nullopt;
}

int X11KeySink::VkKeyScan(char32_t c) const {
    const Connection::CallBatch batch(connection);
    const KeySym sym = CharToKeysym(c);
    const int group = keymap.CurrentGroup();
    if (IsMarkKeysym(sym)) {
        // A mark goes out only on a key that types it plainly; else TypeCharacter.
        const auto plain = PlainKey(sym, group);
        if (!plain) {
            return -1;
        }
        const int key = KeysymToVk(keymap.BaseKeysym(plain->code, group));
        return ((plain->mods & ShiftMask) != 0 ? vk::ShiftBit << 8 : 0) | key;
    }
    // Like the Windows call: the first key with a virtual-key code of its own
    // (keymaps also put some characters on extra keys that have none).
    for (const auto& found : keymap.FindAll(sym, group)) {
        const int key = KeysymToVk(keymap.BaseKeysym(found.code, group));
        if (key < 0) {
            continue;
        }
        const int mods = ModifierBits(found.mods);
        if (mods >= 0) {
            return (mods << 8) | key;
        }
    }
    return -1;
}

bool X11KeySink::TypeCharacter(char32_t c) {
    const KeySym sym = CharToKeysym(c);
    const KeyCode code = sym == NoSymbol ? 0 : spares.CodeFor(sym);
    if (code == 0 || !heldModifiers.empty() || !downModifiers.empty()) {
        return false;
    }
    const Connection::CallBatch batch(connection);
    Send(code, sym, true, DelayBefore(code, sym, true));
    Send(code, sym, false, DelayBefore(code, sym, false));
    XFlush(connection.Dpy());
    return true;
}

}  // namespace nq::x11
