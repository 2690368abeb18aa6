#pragma once

#include <string>

namespace nq {

// A colour as red, green and blue, 0..255 each.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// How a typing mode looks in the tray and in the settings dialog: the name of its
// tray picture and the colour the picture is painted in.
struct ModeLook {
    const char* trayPicture;
    Rgb colour;
};

// The look of a typing mode (MultiTap, SingleTap, SingleTap+, Numbers, Off);
// nullptr for a value that is no mode.
const ModeLook* FindModeLook(int mode);

// The tray's tip: "Numquill <version> (<mode line>)".
std::string TrayTip(const std::string& modeLine);

}  // namespace nq
