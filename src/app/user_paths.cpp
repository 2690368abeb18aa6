#include "app/user_paths.h"

#include <cstdlib>
#include <string>

namespace nq {

namespace {

// An XDG base folder: the variable when it holds an absolute path (relative ones
// are to be ignored), else the default below the home folder.
std::filesystem::path BaseFolder(const char* variable, const char* homeDefault) {
    if (const char* value = std::getenv(variable); value != nullptr) {
        std::filesystem::path path(value);
        if (path.is_absolute()) {
            return path;
        }
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / homeDefault;
}

}  // namespace

UserPaths UserPaths::FromEnvironment() {
    return {BaseFolder("XDG_CONFIG_HOME", ".config") / "numquill" / "me.dat",
            BaseFolder("XDG_DATA_HOME", ".local/share") / "numquill" / "dic.dat"};
}

}  // namespace nq
