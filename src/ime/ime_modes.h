#pragma once

#include <array>

#include "keys/type_modes.h"

namespace nq {

// The typing modes as an input method's panel offers them, the same in every framework:
// a menu of all five (Off among them: inside an input method there is no hot key to
// turn the engine off), under one title, with a short sign per mode for panels that
// show one beside the input source.
inline constexpr const char* kImeModeMenuTitle = "Typing mode";
inline constexpr std::array<const char*, kTypeModeLooks.size()> kImeModeSymbols{"mt", "st", "st+",
                                                                                "123", "off"};

// Whether `mode` is one the menu offers (a mode a framework hands back by number).
constexpr bool IsImeMode(int mode) {
    return mode >= 0 && mode < static_cast<int>(kTypeModeLooks.size());
}

}  // namespace nq
