/*
 * Builds a replacement for a file in a new file beside it and renames that over the target at the
 * end. The constructor finds a free name and opens the file, Write appends to it, and Commit
 * flushes, closes and renames it. The state they share is the open handle, the path of the new
 * file and the reason of a failure. Once a reason is set, later calls to Write and Commit return
 * false without touching the disk.
 */
#include <windows.h>

#include "platform/os/file_names.h"
#include "platform/os/win32_error.h"
#include "platform/safe_file.h"

namespace nq {
namespace fs = std::filesystem;

// Windows has no permission bits: the new file inherits the rights of its folder, which
// for the user's own folders (%APPDATA%) are the user's only.
class FileReplacement::Impl {
  public:
    ~Impl() {
        // The handle goes first: the file was opened without sharing, so it cannot be deleted
        // while it is open.
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        if (!temp.empty()) {
            DeleteFileW(temp.c_str());
        }
    }

    // Returns false so that a failing step can record its reason and return in one statement. The
    // text must not be empty, because Ok() reads an empty reason as success.
    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    fs::path target;
    // Empty whenever there is nothing to remove: before the file is made and after it has been
    // renamed.
    fs::path temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string reason;
};

FileReplacement::FileReplacement(const fs::path& target, fs::perms)
    : impl(std::make_unique<Impl>()) {
    impl->target = target;
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < os::kNameAttempts && impl->handle == INVALID_HANDLE_VALUE;
         ++attempt) {
        const fs::path name = os::NewFileBeside(target);
        // CREATE_NEW: never a file that is already there; no sharing while it is written.
        impl->handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (impl->handle != INVALID_HANDLE_VALUE) {
            // Recorded only once the file is ours, so the destructor cannot delete somebody else's
            // file of the same name. The valid handle then ends the loop.
            impl->temp = name;
            continue;
        }
        const DWORD error = GetLastError();
        // Only a taken name is worth another attempt; with other errors, such as a missing folder,
        // a new name would not help.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            impl->Fail("no new file can be made in the folder " +
                       os::Quoted(folder.empty() ? "." : folder) + " (" +
                       os::Win32ErrorText(error) + ")");
            return;
        }
    }
    if (impl->handle == INVALID_HANDLE_VALUE) {
        impl->Fail("no free name for a new file was found in the folder " + os::Quoted(folder));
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
        // WriteFile counts in 32 bits, so large contents go out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls. Empty contents need none and succeed.
        const DWORD chunk =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(impl->handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return impl->Fail("writing the new file failed (" + os::Win32ErrorText(GetLastError()) +
                              ")");
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool FileReplacement::Commit() {
    if (!Ok()) {
        return false;
    }
    if (!FlushFileBuffers(impl->handle)) {
        return impl->Fail("writing the new file failed (" + os::Win32ErrorText(GetLastError()) +
                          ")");
    }
    // Windows renames no file that is still open.
    const HANDLE handle = impl->handle;
    // Given up before closing, so that the destructor does not close the same handle again if a
    // later step fails.
    impl->handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) {
        return impl->Fail("writing the new file failed (" + os::Win32ErrorText(GetLastError()) +
                          ")");
    }
    if (!MoveFileExW(impl->temp.c_str(), impl->target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return impl->Fail("the new file could not take the place of " + os::Quoted(impl->target) +
                          " (" + os::Win32ErrorText(GetLastError()) + ")");
    }
    // The name now belongs to the target; clearing it leaves the destructor nothing to delete.
    impl->temp.clear();
    return true;
}

}  // namespace nq
