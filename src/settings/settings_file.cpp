#include "settings/settings_file.h"

#include <fstream>

#include "platform/safe_file.h"
#include "settings/settings_text.h"

namespace nq {
namespace fs = std::filesystem;

void LoadSettings(Settings& settings, const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        settings = DefaultSettings();
        SaveSettings(settings, file);  // nobody to tell if it fails: the next save tries again
        return;
    }
    // An unreadable file, a folder or a pipe in its place: nothing is read and nothing is
    // rewritten, so whatever the user has there stays.
    if (ec || !fs::is_regular_file(status)) {
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;
    }
    std::string text(kSettingsReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    ReadSettingsText(settings, text);
}

bool SaveSettings(const Settings& settings, const fs::path& file, std::string* error) {
    std::string reason;
    if (ReplaceFile(file, SettingsText(settings), fs::perms::owner_read | fs::perms::owner_write,
                    reason)) {
        return true;
    }
    if (error) {
        *error = "The settings could not be saved in \"" + file.string() + "\": " + reason +
                 ". Any earlier settings file is unchanged.";
    }
    return false;
}

}  // namespace nq
