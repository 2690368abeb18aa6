#pragma once

#include "platform/win32/win32_api.h"

#include <bitset>
#include <filesystem>

namespace nq::win32 {

// The program side of the keyboard guard on Windows: a small process of its own
// (numquill-keyboard-guard.exe, beside numquill.exe) that holds a handle of our
// process and reads a pipe from us. When we are gone however we went (killed from
// the task manager, crashed), the pipe breaks; the guard waits for our process to
// be over, so that no key of ours can still come, then sends the key-up of every
// key we pressed through SendInput that the system still shows down, and puts
// NumLock back as the user had it when we started. Each key is announced before
// its first press. An orderly end says so first, and the guard then does nothing.
class KeyboardGuard {
  public:
    KeyboardGuard(const std::filesystem::path& program, bool numLockOn);
    ~KeyboardGuard();
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    bool Running() const { return pipe != nullptr; }
    // A key we are about to press through SendInput.
    void Pressing(int vk, bool extended);

    // numquill-keyboard-guard.exe beside our own program.
    static std::filesystem::path ProgramPath();

  private:
    void Send(const char* note, DWORD size);

    HANDLE pipe = nullptr;
    std::bitset<512> announced;  // virtual-key code, and 256 more with the extended flag
};

}  // namespace nq::win32
