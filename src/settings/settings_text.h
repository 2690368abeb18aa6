#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace nq {

// The settings file as text: nine lines ended by CR LF, each the scrambled decimal text of
// one setting, in the order of Settings. Older files hold only the first 2, 5 or 8 lines.

// No line of a good file is longer; a longer one is a bad line.
inline constexpr std::size_t kMaxSettingsLine = 32;
// Reading this much of a file is enough: nine lines of the longest length fit, and one more
// byte tells whether the file goes on after them.
inline constexpr std::size_t kSettingsReadLimit = 9 * (kMaxSettingsLine + 2) + 1;

// What a missing file gives.
Settings DefaultSettings();

// The file text of `settings`. A value the file cannot hold is written as what reading would
// make of it: the default for an opacity outside 0..255 or a mode outside 0..4, "1" for any
// switch that is not 0.
std::string SettingsText(const Settings& settings);

// What reading found: the settings that could not be read and took their defaults.
struct SettingsRead {
    std::vector<std::string> defaulted;
    bool Damaged() const { return !defaulted.empty(); }
};

// Reads `text` (the file, or its first kSettingsReadLimit bytes) into every field of
// `settings`. A line that cannot be read gives its setting the default, and so do the
// lines of a file that ends early; the other settings keep what the file says. Files of
// the older layouts are not damaged: what they lack reads as those versions had it.
SettingsRead ReadSettingsText(Settings& settings, std::string_view text);

}  // namespace nq
