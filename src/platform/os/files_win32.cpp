#include <windows.h>

#include "platform/os/file_names.h"
#include "platform/os/win32_error.h"
#include "platform/safe_file.h"

namespace nq {
namespace fs = std::filesystem;

bool CreateOwnerOnlyFile(const fs::path& file, std::string& reason) {
    // The file inherits the rights of its folder: the user's own under %APPDATA%.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = os::Win32ErrorText(GetLastError());
        return false;
    }
    CloseHandle(handle);
    return true;
}

bool IsWritable(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    }
    // A folder's read-only flag means nothing on Windows; only its rights tell, and trying
    // is the one sure way to read them.
    for (int attempt = 0; attempt < os::kNameAttempts; ++attempt) {
        std::string name = ".";
        name += os::RandomSuffix();
        name += ".probe";
        const fs::path probe = path / name;
        const HANDLE handle =
            CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

void SyncFolder(const fs::path&) {
    // NTFS journals its folders, and the rename was asked to write through.
}

}  // namespace nq
