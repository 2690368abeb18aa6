#pragma once

#include <filesystem>
#include <string>

#include "settings/settings.h"

namespace nq {

// Reads the settings file into every field of `settings`. A missing file gives the defaults
// and is written at once. A setting that cannot be read takes its default and the others
// keep what the file says; the damaged file is then kept beside it (me.dat.damaged-<time>)
// and replaced by the settings as read. Returns a sentence for the user when the file was
// damaged or could not be read, else empty text.
std::string LoadSettings(Settings& settings, const std::filesystem::path& file);

// Writes the settings file whole, through a temporary file renamed over the old one.
// On failure the old file stays as it was, the result is false and *error (when given)
// holds a sentence for the user.
bool SaveSettings(const Settings& settings, const std::filesystem::path& file,
                  std::string* error = nullptr);

}  // namespace nq
