#pragma once

#include <X11/X.h>

namespace nq::x11 {

// The virtual-key codes the core speaks, to and from X keysyms. Character keys
// are named by the keysym they type without modifiers, so that a key found for a
// character in any layout is sent back on that same key.
KeySym VkToKeysym(int vk);
// The virtual-key code of a key whose unmodified keysym is sym, -1 when none.
int KeysymToVk(KeySym sym);

// The keysym that types the Unicode character c, NoSymbol when there is none.
KeySym CharToKeysym(char32_t c);

// The virtual-key code of a keypad or typing key known by its XKB name ("KP5",
// "SPCE"); numLockOn picks digit or navigation code for the pad keys as the
// keyboard itself would. 0 for other names.
int XkbNameToVk(const char* name, bool numLockOn);

}  // namespace nq::x11
