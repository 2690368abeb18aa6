/*
 * Translates between virtual-key codes, X keysyms, characters and XKB key names, without any state
 * or X connection. Letters, digits, pad digits and function keys are unbroken runs and are
 * converted by offset; the other keys go through kKeys, which serves both directions. Key names
 * have a table of their own, since the code of a pad key depends on NumLock.
 */
#include "platform/x11/x11_virtual_keys.h"

#include <X11/keysym.h>

#include <cstring>

#include "platform/virtual_keys.h"

namespace nq::x11 {

namespace {

// The table is searched from the top in both directions, so order counts where a value occurs
// twice: XK_Shift_L is listed for vk::Shift and for 160, and KeysymToVk gives vk::Shift. Rows for
// one side belong below the general ones.
struct VkSym {
    int vk;
    KeySym sym;
};

// Keys without a character, and the punctuation keys by their US position.
constexpr VkSym kKeys[] = {
    {vk::Back, XK_BackSpace},
    {vk::Tab, XK_Tab},
    {12, XK_Clear},
    {vk::Return, XK_Return},
    {vk::Shift, XK_Shift_L},
    {vk::Control, XK_Control_L},
    {vk::Menu, XK_Alt_L},
    {19, XK_Pause},
    {vk::Capital, XK_Caps_Lock},
    {vk::Escape, XK_Escape},
    {vk::Space, XK_space},
    {33, XK_Prior},
    {34, XK_Next},
    {35, XK_End},
    {36, XK_Home},
    {vk::Left, XK_Left},
    {vk::Up, XK_Up},
    {vk::Right, XK_Right},
    {vk::Down, XK_Down},
    {45, XK_Insert},
    {vk::Delete, XK_Delete},
    {vk::Multiply, XK_KP_Multiply},
    {vk::Add, XK_KP_Add},
    {vk::Separator, XK_KP_Separator},
    {vk::Subtract, XK_KP_Subtract},
    {vk::Decimal, XK_KP_Decimal},
    {vk::Divide, XK_KP_Divide},
    {vk::NumLock, XK_Num_Lock},
    {145, XK_Scroll_Lock},
    {160, XK_Shift_L},
    {161, XK_Shift_R},
    {162, XK_Control_L},
    {163, XK_Control_R},
    {164, XK_Alt_L},
    {165, XK_Alt_R},
    {186, XK_semicolon},
    {187, XK_equal},
    {188, XK_comma},
    {189, XK_minus},
    {190, XK_period},
    {191, XK_slash},
    {192, XK_grave},
    {219, XK_bracketleft},
    {220, XK_backslash},
    {221, XK_bracketright},
    {222, XK_apostrophe},
    {226, XK_less},
};

// Pad keys by XKB name: the code with NumLock on, and with it off.
struct PadKey {
    const char* name;
    int numLockOn;
    int numLockOff;
};
constexpr PadKey kPadKeys[] = {
    {"KP0", vk::Numpad0, 45},          {"KP1", vk::Numpad1, 35},
    {"KP2", vk::Numpad2, vk::Down},    {"KP3", vk::Numpad3, 34},
    {"KP4", vk::Numpad4, vk::Left},    {"KP5", vk::Numpad5, 12},
    {"KP6", vk::Numpad6, vk::Right},   {"KP7", vk::Numpad7, 36},
    {"KP8", vk::Numpad8, vk::Up},      {"KP9", vk::Numpad9, 33},
    {"KPDL", vk::Decimal, vk::Delete}, {"KPMU", vk::Multiply, vk::Multiply},
    {"KPAD", vk::Add, vk::Add},        {"KPSU", vk::Subtract, vk::Subtract},
    {"KPDV", vk::Divide, vk::Divide},  {"KPEN", vk::Return, vk::Return},
    {"RTRN", vk::Return, vk::Return},  {"SPCE", vk::Space, vk::Space},
    {"BKSP", vk::Back, vk::Back},      {"FK01", vk::F1, vk::F1},
    {"FK12", vk::F12, vk::F12},        {"NMLK", vk::NumLock, vk::NumLock},
};

}  // namespace

KeySym VkToKeysym(int vk) {
    // Letters become lower-case keysyms, as typed without Shift: 'C' is 'A' + 2 and gives XK_c.
    if (vk >= 'A' && vk <= 'Z') {
        return XK_a + static_cast<KeySym>(vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        return XK_0 + static_cast<KeySym>(vk - '0');
    }
    if (vk >= vk::Numpad0 && vk <= vk::Numpad9) {
        return XK_KP_0 + static_cast<KeySym>(vk - vk::Numpad0);
    }
    // F1 to F24.
    if (vk >= vk::F1 && vk <= vk::F1 + 23) {
        return XK_F1 + static_cast<KeySym>(vk - vk::F1);
    }
    for (const auto& key : kKeys) {
        if (key.vk == vk) {
            return key.sym;
        }
    }
    return NoSymbol;
}

int KeysymToVk(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) {
        return 'A' + static_cast<int>(sym - XK_a);
    }
    // Upper-case Latin keysyms equal their ASCII codes, which are also the letter codes here: XK_A
    // gives 65, just as XK_a does.
    if (sym >= XK_A && sym <= XK_Z) {
        return static_cast<int>(sym);
    }
    if (sym >= XK_0 && sym <= XK_9) {
        return static_cast<int>(sym);
    }
    if (sym >= XK_KP_0 && sym <= XK_KP_9) {
        return vk::Numpad0 + static_cast<int>(sym - XK_KP_0);
    }
    if (sym >= XK_F1 && sym <= XK_F24) {
        return vk::F1 + static_cast<int>(sym - XK_F1);
    }
    // Shift+Tab usually types this keysym; it is the same key.
    if (sym == XK_ISO_Left_Tab) {
        return vk::Tab;
    }
    for (const auto& key : kKeys) {
        if (key.sym == sym) {
            return key.vk;
        }
    }
    return -1;
}

KeySym CharToKeysym(char32_t c) {
    switch (c) {
        case U'\n':
        case U'\r':
            return XK_Return;
        case U'\t':
            return XK_Tab;
        case U'\b':
            return XK_BackSpace;
        default:
            break;
    }
    // The gap from 0x7f to 0x9f holds control characters, which end at NoSymbol.
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff)) {
        return static_cast<KeySym>(c);  // Latin-1 keysyms are the code points
    }
    // Beyond Latin-1 a keysym is the code point plus 0x01000000: the euro sign, U+20AC, becomes
    // 0x010020AC.
    if (c >= 0x100 && c <= 0x10ffff) {
        return 0x01000000 + static_cast<KeySym>(c);
    }
    return NoSymbol;
}

// The name must match exactly and end in a null byte, which XKB's own four-byte name fields lack
// when all four are used. "KP5" gives vk::Numpad5 with NumLock on and 12, the code of XK_Clear,
// with it off. An unknown name gives 0, unlike the -1 of KeysymToVk.
int XkbNameToVk(const char* name, bool numLockOn) {
    for (const auto& key : kPadKeys) {
        if (std::strcmp(key.name, name) == 0) {
            return numLockOn ? key.numLockOn : key.numLockOff;
        }
    }
    return 0;
}

}  // namespace nq::x11
