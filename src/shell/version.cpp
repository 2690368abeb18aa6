/*
 * Builds the program's version text, parses dotted versions into numbers and compares them part by
 * part.
 */
#include "shell/version.h"

#include <algorithm>
#include <charconv>

namespace nq {

namespace {

constexpr std::size_t kMaxParts = 4;
// More digits than any version number needs, and few enough never to overflow.
constexpr std::size_t kMaxDigits = 9;

}  // namespace

std::string GetVer() {
    return std::to_string(NUMQUILL_VERSION_MAJOR) + "." + std::to_string(NUMQUILL_VERSION_MINOR) +
           ".0." + std::to_string(NUMQUILL_VERSION_REVISION);
}

std::optional<std::vector<unsigned long>> ParseVersion(std::string_view text) {
    std::vector<unsigned long> parts;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // The remaining text after a final dot is empty, so "1." fails here, as does the fifth
        // part of "1.2.3.4.5".
        if (part.empty() || part.size() > kMaxDigits || parts.size() == kMaxParts ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        unsigned long value = 0;
        // The result needs no check: the part is one to nine digits, and 999999999 fits even a
        // 32-bit unsigned long.
        std::from_chars(part.data(), part.data() + part.size(), value);
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering CompareVersions(const std::vector<unsigned long>& a,
                                     const std::vector<unsigned long>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const unsigned long left = i < a.size() ? a[i] : 0;
        const unsigned long right = i < b.size() ? b[i] : 0;
        if (left != right) {
            return left <=> right;
        }
    }
    return std::strong_ordering::equal;
}

}  // namespace nq
