/*
 * Creates private files, tests whether a path can be changed and syncs folders, each with direct
 * POSIX calls and no shared state.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_error_words.h"
#include "platform/safe_file.h"

namespace nq {
namespace fs = std::filesystem;

bool CreateOwnerOnlyFile(const fs::path& file, std::string& reason) {
    // O_EXCL makes an existing name, even a dangling link, an error. The mode applies from
    // creation, so no moment exists with wider rights.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = FileErrorWords(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool IsWritable(const fs::path& path) {
    std::error_code ec;
    // A folder must also be searchable for its files to be made and renamed.
    const int mode = fs::is_directory(path, ec) ? W_OK | X_OK : W_OK;
    return ::access(path.c_str(), mode) == 0;
}

void SyncFolder(const fs::path& folder) {
    // Best effort: a folder that cannot be opened is passed over silently.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace nq
