/*
 * Writes, deletes and reads a named string value under the current user's Run key. Each operation
 * opens the key through a scoped RunKey with just the access it needs, and a null handle tells it
 * that opening failed. Only writing creates a missing key; deleting counts one that cannot be
 * opened as success, and reading reports no value.
 */
#include "platform/win32/win32_autostart.h"

#include "platform/win32/win32_api.h"

#include <vector>

#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

// A registry key open for the length of a scope.
class RunKey {
  public:
    RunKey(bool create, REGSAM access) {
        // RegCreateKeyExW opens the key if it already exists, so create is also right for a key
        // that is there.
        const LSTATUS status =
            create ? RegCreateKeyExW(HKEY_CURRENT_USER, Win32Autostart::kRunKey, 0, nullptr, 0,
                                     access, nullptr, &key, nullptr)
                   : RegOpenKeyExW(HKEY_CURRENT_USER, Win32Autostart::kRunKey, 0, access, &key);
        if (status != ERROR_SUCCESS) {
            key = nullptr;
        }
    }
    ~RunKey() {
        if (key != nullptr) {
            RegCloseKey(key);
        }
    }
    // A copy would close the same handle a second time.
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;

    HKEY Handle() const { return key; }

  private:
    HKEY key = nullptr;
};

}  // namespace

std::string Win32Autostart::Quoted(const std::string& path) {
    // A path already in quotes is kept, so quoting twice gives the same result as quoting once.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        return path;
    }
    return '"' + path + '"';
}

bool Win32Autostart::SetRunValue(const std::string& name, const std::string& command) {
    const RunKey key(true, KEY_SET_VALUE);
    if (key.Handle() == nullptr) {
        return false;
    }
    const std::wstring data = Widen(Quoted(command));
    // The size is in bytes and includes the closing NUL: C:\a.exe is 10 characters once quoted, so
    // 11 * 2 = 22 bytes.
    const LSTATUS status = RegSetValueExW(key.Handle(), Widen(name).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(data.c_str()),
                                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status == ERROR_INVALID_PARAMETER) {
        RegDeleteValueW(key.Handle(), Widen(name).c_str());  // no half-written value stays
    }
    return status == ERROR_SUCCESS;
}

bool Win32Autostart::DeleteRunValue(const std::string& name) {
    const RunKey key(false, KEY_SET_VALUE);
    if (key.Handle() == nullptr) {
        return true;  // no Run key: no entry either
    }
    const LSTATUS status = RegDeleteValueW(key.Handle(), Widen(name).c_str());
    // A value that is already gone counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::optional<std::string> Win32Autostart::RunValue(const std::string& name) const {
    const RunKey key(false, KEY_QUERY_VALUE);
    if (key.Handle() == nullptr) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring wideName = Widen(name);
    // The first query passes no buffer and fetches just the type and the size in bytes. Types
    // other than REG_SZ are reported as no value.
    if (RegQueryValueExW(key.Handle(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // The registry may hold a string without its closing NUL; the extra zeroed element ends it in
    // that case.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Handle(), wideName.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return Narrow(data.data());
}

}  // namespace nq::win32
