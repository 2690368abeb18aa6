#include "frontends/win32/named_mutex_lock.h"

#include "frontends/win32/win32_keypad_window.h"

namespace nq::win32 {

NamedMutexLock::~NamedMutexLock() {
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

bool NamedMutexLock::Acquire() {
    if (mutex != nullptr) {
        return true;
    }
    HANDLE handle = CreateMutexW(nullptr, FALSE, kMutexName);
    if (handle == nullptr) {
        return true;  // no mutex to be had: running twice beats not running
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return false;
    }
    mutex = handle;
    return true;
}

bool NamedMutexLock::AskFirstToShow() {
    // The first copy shows its window itself, without taking the focus.
    HWND first = FindWindowW(Win32KeypadWindow::kClassName, nullptr);
    return first != nullptr && PostMessageW(first, Win32KeypadWindow::kShowMessage, 0, 0) != FALSE;
}

}  // namespace nq::win32
