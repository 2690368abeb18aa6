/*
 * Packs a target with its type and item size into one format name and unpacks it again, leaving
 * the usual case as the bare target name.
 */
#include "platform/x11/x11_clipboard_format.h"

#include <cstdlib>

namespace nq::x11 {

std::string TargetFormat::Encode() const {
    if ((type.empty() || type == target) && format == 8) {
        return target;
    }
    // TEXT sent as UTF8_STRING becomes "TEXT\nUTF8_STRING\n8".
    return target + "\n" + (type.empty() ? target : type) + "\n" + std::to_string(format);
}

TargetFormat TargetFormat::Decode(const std::string& name) {
    const auto first = name.find('\n');
    if (first == std::string::npos) {
        return {name, name, 8};
    }
    const auto second = name.find('\n', first + 1);
    TargetFormat result{name.substr(0, first), name.substr(first + 1, second - first - 1), 8};
    if (second != std::string::npos) {
        const int format = std::atoi(name.c_str() + second + 1);
        // Selections have items of 8, 16 or 32 bits; anything else is read as 8.
        result.format = format == 16 || format == 32 ? format : 8;
    }
    return result;
}

}  // namespace nq::x11
