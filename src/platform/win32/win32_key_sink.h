#pragma once

#include "platform/key_sink.h"

namespace nq::win32 {

// Keystrokes into the window that has the focus, through SendInput; characters are
// looked up in the foreground window's keyboard layout (VkKeyScanExW).
class Win32KeySink : public KeySink {
  public:
    void SendKey(int vk, int flags) override;
    int VkKeyScan(char32_t c) const override;
};

}  // namespace nq::win32
