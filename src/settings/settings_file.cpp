#include "settings/settings_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/local_time.h"
#include "platform/safe_file.h"
#include "settings/settings_text.h"

namespace nq {
namespace fs = std::filesystem;

namespace {

// A damaged file is kept beside, under a name of its own, and the settings as read take
// its place, so that the user is told once; the sentence that tells.
std::string KeepDamagedFile(const Settings& settings, const fs::path& file,
                            const SettingsRead& read) {
    std::string names;
    for (std::size_t i = 0; i < read.defaulted.size(); ++i) {
        names += (i == 0                           ? ""
                  : i + 1 == read.defaulted.size() ? " and "
                                                   : ", ") +
                 read.defaulted[i];
    }
    std::string text =
        "The settings file \"" + file.string() + "\" was damaged: " +
        (read.defaulted.size() == 1 ? "one setting"
                                    : std::to_string(read.defaulted.size()) + " settings") +
        " could not be read and went back to the default (" + names + ").";
    const std::string base = file.string() + ".damaged-" + LocalTimeStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::copy_file(file, aside, ec);
    if (ec) {
        return text + " The damaged file could not be kept aside (" + ec.message() +
               "), so it was left as it is.";
    }
    std::string error;
    if (!SaveSettings(settings, file, &error)) {
        return text + " The damaged file is kept as \"" + aside.string() + "\". " + error;
    }
    return text + " The damaged file is kept as \"" + aside.string() + "\".";
}

}  // namespace

std::string LoadSettings(Settings& settings, const fs::path& file) {
    settings = DefaultSettings();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        SaveSettings(settings, file);  // nobody to tell if it fails: the next save tries again
        return {};
    }
    // An unreadable file, a folder or a pipe in its place: nothing is read and nothing is
    // rewritten, so whatever the user has there stays.
    const std::string cannotRead = "The settings file \"" + file.string() + "\" cannot be read (";
    const std::string useDefaults = "), so Numquill uses its default settings.";
    if (ec) {
        return cannotRead + ec.message() + useDefaults;
    }
    if (!fs::is_regular_file(status)) {
        return cannotRead + (fs::is_directory(status) ? "it is a folder" : "it is not a file") +
               useDefaults;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    std::string text(kSettingsReadLimit, '\0');
    if (in) {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    if (!in && !in.eof()) {
        return cannotRead + std::generic_category().message(errno != 0 ? errno : EIO) + useDefaults;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Closed before a damaged file is replaced: Windows replaces no file held open.
    in.close();
    const SettingsRead read = ReadSettingsText(settings, text);
    if (!read.Damaged()) {
        return {};
    }
    return KeepDamagedFile(settings, file, read);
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
