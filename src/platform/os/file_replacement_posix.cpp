/*
 * Replaces a file by writing a new one beside it and renaming that over the target, which keeps
 * its old content until then. The constructor creates the file, Write appends to it, and Commit
 * flushes, closes and renames it; destruction without a successful rename removes the temporary
 * file. The first failure is kept as a reason text, which makes later Write and Commit calls
 * return false.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_error_words.h"
#include "platform/os/file_names.h"
#include "platform/safe_file.h"

namespace nq {
namespace fs = std::filesystem;
namespace {

std::string ErrorText(int error) {
    return FileErrorWords(error);
}

}  // namespace

class FileReplacement::Impl {
  public:
    ~Impl() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!temp.empty()) {
            ::unlink(temp.c_str());
        }
    }

    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    fs::path target;
    fs::path temp;
    int fd = -1;
    std::string reason;
};

FileReplacement::FileReplacement(const fs::path& target, fs::perms perms)
    : impl(std::make_unique<Impl>()) {
    impl->target = target;
    const fs::path folder = target.parent_path();
    // O_EXCL makes open fail with EEXIST when the name is taken, so an existing file is never
    // opened; only that error leads to another random name.
    for (int attempt = 0; attempt < os::kNameAttempts && impl->fd < 0; ++attempt) {
        const fs::path name = os::NewFileBeside(target);
        // Owner-only from the first moment; the wanted rights follow before any byte.
        impl->fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (impl->fd >= 0) {
            // Recorded only once the file was created here, so the destructor never unlinks
            // another's file.
            impl->temp = name;
        } else if (errno != EEXIST) {
            impl->Fail("no new file can be made in the folder " +
                       os::Quoted(folder.empty() ? "." : folder) + " (" + ErrorText(errno) + ")");
            return;
        }
    }
    if (impl->fd < 0) {
        impl->Fail("no free name for a new file was found in the folder " + os::Quoted(folder));
        return;
    }
    if (::fchmod(impl->fd, static_cast<mode_t>(perms) & 07777) != 0) {
        impl->Fail("the permissions of the new file could not be set (" + ErrorText(errno) + ")");
    }
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::Ok() const {
    return impl->reason.empty();
}

const std::string& FileReplacement::Reason() const {
    return impl->reason;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (!Ok()) {
        return false;
    }
    while (!bytes.empty()) {
        // Cleared so that a write returning 0 does not report a stale error.
        errno = 0;
        const ssize_t written = ::write(impl->fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return impl->Fail("writing the new file failed (" + ErrorText(errno) + ")");
        }
        // A write may take only part: if 4 of 10 bytes went out, the next pass sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileReplacement::Commit() {
    if (!Ok()) {
        return false;
    }
    errno = 0;
    if (::fsync(impl->fd) != 0) {
        return impl->Fail("writing the new file failed (" + ErrorText(errno) + ")");
    }
    const int fd = impl->fd;
    // Given up before close, so that the destructor does not close the same descriptor again if
    // close fails.
    impl->fd = -1;
    if (::close(fd) != 0) {
        return impl->Fail("writing the new file failed (" + ErrorText(errno) + ")");
    }
    if (::rename(impl->temp.c_str(), impl->target.c_str()) != 0) {
        return impl->Fail("the new file could not take the place of " + os::Quoted(impl->target) +
                          " (" + ErrorText(errno) + ")");
    }
    // The rename used up the temporary name, so the destructor has nothing left to unlink.
    impl->temp.clear();
    SyncFolder(impl->target.parent_path().empty() ? fs::path(".") : impl->target.parent_path());
    return true;
}

}  // namespace nq
