#pragma once

#include <filesystem>
#include <string>

namespace nq {

// A path as UTF-8 text: the form SQLite takes on every platform, and the one messages use.
// (path::c_str() is wide on Windows, and string() there is not UTF-8 with every library.)
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The other way: UTF-8 text (a command-line argument, a setting) as a path.
inline std::filesystem::path PathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace nq
