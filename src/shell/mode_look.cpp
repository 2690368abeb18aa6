/*
 * Serves each typing mode's tray picture and colour from a table filled at compile time and
 * indexed by mode number, and words the tray's tip.
 */
#include "shell/mode_look.h"

#include <array>

#include "keys/type_modes.h"
#include "shell/version.h"

namespace nq {

namespace {

// The modes' own table, as the front ends draw it.
constexpr std::array<ModeLook, kTypeModeLooks.size()> kModeLooks = [] {
    std::array<ModeLook, kTypeModeLooks.size()> looks{};
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const TypeModeLook& mode = kTypeModeLooks[i];
        looks[i] = {mode.picture, {mode.red, mode.green, mode.blue}};
    }
    return looks;
}();

}  // namespace

const ModeLook* FindModeLook(int mode) {
    // Tested before the cast, which would turn a negative mode into a huge index.
    if (mode < 0 || mode >= static_cast<int>(kModeLooks.size())) {
        return nullptr;
    }
    return &kModeLooks[static_cast<std::size_t>(mode)];
}

std::string TrayTip(const std::string& modeLine) {
    return "Numquill " + GetVer() + " (" + modeLine + ")";
}

}  // namespace nq
