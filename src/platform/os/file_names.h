#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace nq::os {

inline std::string Quoted(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return "\"" + std::string(text.begin(), text.end()) + "\"";
}

// Eight random hex digits: the variable part of a new file's name.
inline std::string RandomSuffix() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix;
    for (unsigned bits = random(), i = 0; i < 8; ++i, bits >>= 4) {
        suffix += kDigits[bits & 15];
    }
    return suffix;
}

// The name of a new file beside `target`: hidden on Linux, and never one the user chose.
inline std::filesystem::path NewFileBeside(const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += ".";
    name += RandomSuffix();
    return target.parent_path() / name;
}

// Tries a handful of names before giving up: another file holding all of them is no chance.
constexpr int kNameAttempts = 16;

}  // namespace nq::os
