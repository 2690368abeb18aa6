#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace nq::test {

// What the X server holds for the keyboard, as far as a program may leave it changed.
struct KeyboardState {
    std::vector<KeySym> keymap;  // every key's keysyms, as the core protocol shows them
    std::vector<int> down;       // keys down
    unsigned heldMods = 0;       // modifiers from keys down or latched
    bool numLock = false;

    static KeyboardState Read(Display* dpy);
    // What differs from the state the user had; empty when nothing does.
    std::string Differences(const KeyboardState& user) const;
};

}  // namespace nq::test
