#pragma once

#include <string>
#include <string_view>

namespace nq {

// Letter case as the keypad knows it: the 26 letters of English only. Everything
// else (digits, marks, bytes of other scripts) has no case here and stays as it is.
constexpr bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string Lower(std::string text) {
    for (char& c : text) {
        c = ToLower(c);
    }
    return text;
}

// The same into a buffer kept by the caller, which a loop over many words reuses.
inline void LowerInto(std::string_view from, std::string& to) {
    to.assign(from);
    for (char& c : to) {
        c = ToLower(c);
    }
}

inline std::string Upper(std::string text) {
    for (char& c : text) {
        c = ToUpper(c);
    }
    return text;
}

}  // namespace nq
