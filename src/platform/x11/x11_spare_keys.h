#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard_guard.h"
#include "platform/x11/x11_keymap.h"

namespace nq::x11 {

// Keys the keymap leaves empty, bound to keysyms whose usual keys we grab (Space,
// BackSpace, Return): our own presses sent on them type the same text but never
// match our grabs. The bindings are made again when a keymap change drops them
// and taken away when we go; a spare key left bound by an earlier run that could
// not clean up (killed) is used again rather than another one taken. Our keys
// change together, in one keymap change, and each change of ours is also
// announced as a new keyboard, for the programs that read the keymap again only
// then (Chromium).
//
// Keysyms `wanted` asks for (the marks that a layout keeps behind a dead key or
// AltGr) get a spare key too, from the keymap in which it first says so; they keep it
// until we go.
class SpareKeys {
  public:
    SpareKeys(Connection& connection, Keymap& keymap, KeyboardGuard& guard,
              std::vector<KeySym> syms, std::vector<KeySym> optional = {},
              std::function<bool(KeySym)> wanted = {});
    ~SpareKeys();
    SpareKeys(const SpareKeys&) = delete;
    SpareKeys& operator=(const SpareKeys&) = delete;

    // The spare key that types sym, 0 when none could be bound.
    KeyCode CodeFor(KeySym sym) const;

  private:
    // Binds every keysym whose spare key is missing or was changed by someone else.
    void Bind();
    // A key other than the usual one that already types only sym, 0 if none.
    KeyCode BoundBefore(KeySym sym);

    Connection& connection;
    Keymap& keymap;
    KeyboardGuard& guard;  // hears of each key before we bind it
    std::vector<KeySym> syms;
    std::vector<KeySym> optional;
    std::function<bool(KeySym)> wanted;
    std::map<KeySym, KeyCode> bound;
    std::vector<KeyCode> boundByUs;  // the ones to take away again when we go
    int keymapListener = 0;
};

}  // namespace nq::x11
