#pragma once

#include <string>

namespace nq::x11 {

// How one selection target is kept in a ClipboardContent: its name is the target
// ("image/png", "UTF8_STRING"); when the owner sent it with another type or item
// size (TEXT sent as UTF8_STRING), those follow on lines of their own, so the same
// answer can be given again later.
struct TargetFormat {
    std::string target;
    std::string type;  // "" for the target itself
    int format = 8;

    std::string Encode() const;
    static TargetFormat Decode(const std::string& name);
};

}  // namespace nq::x11
