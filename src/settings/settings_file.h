#pragma once

#include <filesystem>
#include <string>

#include "settings/settings.h"

namespace nq {

// Reads the settings file. A missing file gives the defaults and is written at once;
// reading stops at the first bad line, and the settings read before it keep their values.
void LoadSettings(Settings& settings, const std::filesystem::path& file);

// Writes the settings file whole, through a temporary file renamed over the old one.
// On failure the old file stays as it was, the result is false and *error (when given)
// holds a sentence for the user.
bool SaveSettings(const Settings& settings, const std::filesystem::path& file,
                  std::string* error = nullptr);

}  // namespace nq
