#pragma once

#include "platform/key_sink.h"
#include "platform/win32/win32_keyboard_guard.h"

namespace nq::win32 {

// Keystrokes into the window that has the focus, through SendInput; characters are
// looked up in the foreground window's keyboard layout (VkKeyScanExW).
class Win32KeySink : public KeySink {
  public:
    void SendKey(int vk, int flags) override;
    // -1 for a character whose key is a dead key in the layout (it would wait for the
    // next key instead of typing): TypeCharacter types it.
    int VkKeyScan(char32_t c) const override;
    // As a Unicode character (KEYEVENTF_UNICODE), whatever the layout.
    bool TypeCharacter(char32_t c) override;
    // Told of each key before its first press (none when not set).
    void SetGuard(KeyboardGuard* keyboardGuard) { guard = keyboardGuard; }

  private:
    KeyboardGuard* guard = nullptr;
};

}  // namespace nq::win32
