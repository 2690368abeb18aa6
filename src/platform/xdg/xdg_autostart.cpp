#include "platform/xdg/xdg_autostart.h"

#include <algorithm>
#include <system_error>

#include "platform/safe_file.h"
#include "platform/utf8_text.h"

namespace nq {
namespace fs = std::filesystem;
namespace {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool IsEntryName(std::string_view name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
           });
}

std::string EntryText(const std::string& name, const std::string& exec) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + name + "\n";
    text += "Comment=Type with the numeric keypad\n";
    text += "Exec=" + exec + "\n";
    text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return text;
}

}  // namespace

XdgAutostart::XdgAutostart(fs::path folder) : folder(std::move(folder)) {}

fs::path XdgAutostart::EntryFile(const std::string& name) const {
    if (!IsEntryName(name)) {
        return {};
    }
    std::string file = name;
    std::transform(file.begin(), file.end(), file.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return folder / (file + ".desktop");
}

bool XdgAutostart::SetRunValue(const std::string& name, const std::string& command) {
    const fs::path file = EntryFile(name);
    const std::optional<std::string> exec = DesktopExecValue(command);
    if (file.empty() || !exec) {
        return false;
    }
    std::string reason;
    return ReplaceFile(file, EntryText(name, *exec),
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read,
                       reason);
}

bool XdgAutostart::DeleteRunValue(const std::string& name) {
    const fs::path file = EntryFile(name);
    if (file.empty()) {
        return false;
    }
    std::error_code ec;
    fs::remove(file, ec);
    return !ec;
}

std::optional<std::string> DesktopExecValue(std::string_view program) {
    if (program.empty() || program.front() != '/' || !IsUtf8(program) ||
        HasControlCharacter(program)) {
        return std::nullopt;
    }
    // The argument in double quotes, with ", `, $ and \ escaped by a backslash and % doubled;
    // then every backslash doubled once more, as the value of a string key needs.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    // Launchers look for the program of the Exec line before they turn %% back into %, and
    // find no such file; env is found, and gets the path with the % restored.
    if (program.find('%') != std::string_view::npos) {
        return "/usr/bin/env " + quoted;
    }
    return quoted;
}

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    // A program replaced on disk while running (an update) reads as "path (deleted)"; the
    // new program at the same path is the one to start.
    static constexpr std::string_view kDeleted = " (deleted)";
    const std::string text = path.string();
    if (text.size() > kDeleted.size() && text.ends_with(kDeleted) && !fs::exists(path, ec)) {
        path = text.substr(0, text.size() - kDeleted.size());
    }
    return path;
}

}  // namespace nq
