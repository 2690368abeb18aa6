/*
 * Works out the user's folders from environment variables, with the home folder as the base when a
 * variable is unset or relative. HomeFolder is asked only when needed, so with XDG_CONFIG_HOME set
 * the settings paths work without any home folder. The paths are only put together: nothing here
 * creates them or checks that they exist.
 */
#include "platform/xdg/xdg_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace nq {
namespace fs = std::filesystem;
namespace {

// The value of `name` when it is an absolute path.
fs::path AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return fs::path(value);
}

fs::path HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; the buffer then starts at 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit: the buffer doubles, say from 16384 to 32768, and the
    // lookup is repeated. Other failures leave found null and give an empty path.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    // Copied into the path here, since pw_dir points into buffer, which ends with this function.
    return fs::path(found->pw_dir);
}

}  // namespace

fs::path HomeFolder() {
    fs::path home = AbsoluteVariable("HOME");
    if (home.empty()) {
        home = HomeFromUserDatabase();
    }
    if (home.empty()) {
        throw std::runtime_error(
            "Numquill cannot find your home folder: HOME is not set to an absolute path and the "
            "user database has no home folder for you.");
    }
    return home;
}

fs::path ConfigHome() {
    fs::path folder = AbsoluteVariable("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() / ".config" : folder;
}

fs::path DataHome() {
    fs::path folder = AbsoluteVariable("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() / ".local" / "share" : folder;
}

fs::path StateHome() {
    fs::path folder = AbsoluteVariable("XDG_STATE_HOME");
    return folder.empty() ? HomeFolder() / ".local" / "state" : folder;
}

fs::path ConfigFolder() {
    return ConfigHome() / "numquill";
}

fs::path DataFolder() {
    return DataHome() / "numquill";
}

fs::path SettingsFile() {
    return ConfigFolder() / "me.dat";
}

fs::path AutostartFolder() {
    return ConfigHome() / "autostart";
}

}  // namespace nq
