#pragma once

#include "platform/key_sink.h"
#include "platform/win32/win32_keyboard_guard.h"

namespace nq::win32 {

// Keystrokes into the window that has the focus, through SendInput; characters are
// looked up in the foreground window's keyboard layout (VkKeyScanExW).
class Win32KeySink : public KeySink {
  public:
    void SendKey(int vk, int flags) override;
    int VkKeyScan(char32_t c) const override;
    // Told of each key before its first press (none when not set).
    void SetGuard(KeyboardGuard* keyboardGuard) { guard = keyboardGuard; }

  private:
    KeyboardGuard* guard = nullptr;
};

}  // namespace nq::win32
