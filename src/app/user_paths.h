#pragma once

#include <filesystem>

namespace nq {

// Where the user's files live: the settings in $XDG_CONFIG_HOME/numquill/ and the
// dictionary in $XDG_DATA_HOME/numquill/ (~/.config and ~/.local/share when unset).
struct UserPaths {
    std::filesystem::path settingsFile;
    std::filesystem::path dictionaryFile;

    static UserPaths FromEnvironment();
};

}  // namespace nq
