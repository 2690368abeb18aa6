#pragma once

#include <X11/Xlib.h>

#include <map>

namespace nq::x11 {

// Changes of the server's keymap made the same way by the program and by the
// keyboard guard that cleans up after it (which has no Qt and no keymap cache).

// Gives each key its keysym (NoSymbol empties it) in one request; false when the
// keymap could not be read.
bool WriteKeys(Display* dpy, const std::map<KeyCode, KeySym>& keys);

// Tells every XKB client of a new keyboard without changing anything.
void AnnounceNewKeyboard(Display* dpy);

// Locks NumLock off and on again when it is on (mask is its modifier).
void RefreshNumLock(Display* dpy, unsigned mask);

// Whether the server's keymap has the key type exactly sym and nothing else.
bool ServerKeyHoldsOnly(Display* dpy, KeyCode code, KeySym sym);

}  // namespace nq::x11
