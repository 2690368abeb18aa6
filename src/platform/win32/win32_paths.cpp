/*
 * Asks Windows for the program's own path and for the user's data folder.
 */
#include "platform/win32/win32_paths.h"

// clang-format off
#include "platform/win32/win32_api.h"
#include <shlobj.h>
// clang-format on

#include <vector>

namespace nq::win32 {

std::filesystem::path ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit is cut and the full buffer size returned, so only a smaller
        // length is a whole path.
        if (length < buffer.size()) {
            return std::filesystem::path(std::wstring(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);  // a long path: try again with more room
    }
}

std::filesystem::path UserFolder() {
    PWSTR roaming = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(
            SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming))) {
        folder = std::filesystem::path(roaming) / L"Numquill";
    }
    // The string must be freed whether or not the call succeeded; null is accepted.
    CoTaskMemFree(roaming);
    return folder;
}

}  // namespace nq::win32
