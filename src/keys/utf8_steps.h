#pragma once

#include <algorithm>
#include <string>

namespace nq {

// Characters as the caret steps over them: UTF-8 lead bytes.
inline int CharCount(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The text without its last character (all of that character's bytes).
inline void DropLastChar(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

}  // namespace nq
