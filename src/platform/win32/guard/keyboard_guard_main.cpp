// numquill-keyboard-guard.exe PROCESS PIPE NUMLOCK: started by numquill.exe with a
// handle of its process and the read end of a pipe (see win32_keyboard_guard.h).
// When the pipe breaks without an orderly goodbye, it lets go of the keys the
// program left down and puts NumLock back as the user had it.
#include "platform/win32/win32_api.h"

#include <bitset>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

void SendKey(WORD vk, bool extended, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof input);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    unsigned long long processValue = 0;
    unsigned long long pipeValue = 0;
    int numLockAtStart = -1;
    if (std::sscanf(commandLine, "%llu %llu %d", &processValue, &pipeValue, &numLockAtStart) != 3) {
        return 1;
    }
    const auto process = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(processValue));
    const auto pipe = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(pipeValue));

    std::bitset<512> pressed;
    bool cleanedUp = false;
    std::string pending;
    char buffer[512];
    DWORD got = 0;
    // Reads until the pipe breaks: the program closed it, or is gone.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        pending.append(buffer, got);
        std::string::size_type end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream note(pending.substr(0, end));
            pending.erase(0, end + 1);
            char kind = 0;
            int vk = 0;
            int extended = 0;
            if (!(note >> kind)) {
                continue;
            }
            if (kind == 'Q') {
                cleanedUp = true;
            } else if (kind == 'P' && (note >> vk >> extended) && vk > 0 && vk < 256) {
                pressed.set(static_cast<std::size_t>(vk) + (extended != 0 ? 256 : 0));
            }
        }
    }
    if (cleanedUp) {
        return 0;
    }
    // Once the process is over, none of its keys can still come.
    WaitForSingleObject(process, 2000);
    for (std::size_t key = 0; key < pressed.size(); ++key) {
        const WORD vk = static_cast<WORD>(key % 256);
        if (pressed.test(key) && (GetAsyncKeyState(vk) & 0x8000) != 0) {
            SendKey(vk, key >= 256, true);
        }
    }
    const bool numLockOn = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    if (numLockAtStart >= 0 && numLockOn != (numLockAtStart == 1)) {
        SendKey(VK_NUMLOCK, true, false);
        SendKey(VK_NUMLOCK, true, true);
    }
    return 0;
}
