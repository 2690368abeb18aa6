#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

// The program's version: major "." minor ".0." revision, "1.0.0.1" for this build.
std::string GetVer();

// A dotted version such as "1.10.0.1": one to four decimal numbers joined by dots,
// nothing else (no blanks, no sign, no empty part). Nothing for any other text.
std::optional<std::vector<unsigned long>> ParseVersion(std::string_view text);

// Compares two parsed versions number by number, a missing number counting as 0,
// so that 1.10.0.1 is newer than 1.9.0.1 and 1.0 equals 1.0.0.0.
std::strong_ordering CompareVersions(const std::vector<unsigned long>& a,
                                     const std::vector<unsigned long>& b);

}  // namespace nq
