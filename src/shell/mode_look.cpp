#include "shell/mode_look.h"

#include <array>

#include "shell/version.h"

namespace nq {

namespace {

constexpr std::array<ModeLook, 5> kModeLooks = {{
    {"trayBlue", {103, 92, 244}},
    {"trayGreen", {16, 245, 124}},
    {"trayOlive", {28, 173, 49}},
    {"trayYellow", {237, 245, 15}},
    {"trayGray", {195, 193, 196}},
}};

}  // namespace

const ModeLook* FindModeLook(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kModeLooks.size())) {
        return nullptr;
    }
    return &kModeLooks[static_cast<std::size_t>(mode)];
}

std::string TrayTip(const std::string& modeLine) {
    return "Numquill " + GetVer() + " (" + modeLine + ")";
}

}  // namespace nq
