#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/autostart.h"
#include "platform/xdg/xdg_paths.h"

namespace nq {

// The autostart entry of the desktop session: a desktop entry file named after the entry, in
// lower case, in the autostart folder; numquill.desktop for the entry "Numquill".
class XdgAutostart : public Autostart {
  public:
    explicit XdgAutostart(std::filesystem::path folder = AutostartFolder());

    // `command` is the absolute path of the program to start, as ExecutablePath() gives it,
    // unquoted: it is quoted here as the Exec key needs. False, and nothing written, for a
    // relative path, a path that is not UTF-8 or holds control characters, a name that is not
    // letters, digits, '.', '_' or '-', or a file that cannot be written.
    bool SetRunValue(const std::string& name, const std::string& command) override;
    // True when no entry of that name is left, also when there was none.
    bool DeleteRunValue(const std::string& name) override;

    // The file of the entry `name`; empty for a name that cannot be a file name.
    std::filesystem::path EntryFile(const std::string& name) const;

  private:
    std::filesystem::path folder;
};

// The Exec value that starts `program` without arguments, quoted and escaped as desktop entries
// need; nothing when `program` cannot be written there.
std::optional<std::string> DesktopExecValue(std::string_view program);

// The path of the running program (from /proc/self/exe); empty when it cannot be found.
std::filesystem::path ExecutablePath();

}  // namespace nq
