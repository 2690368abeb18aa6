#pragma once

#include "platform/desktop_backend.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_key_sink.h"
#include "platform/win32/win32_key_source.h"
#include "platform/win32/win32_keyboard_guard.h"

namespace nq::win32 {

// The Windows desktop: the keyboard hook, SendInput, the clipboard, and the
// foreground window with its layout.
class Win32Backend : public DesktopBackend {
  public:
    Win32Backend() { sink.SetGuard(&guard); }

    KeySource& Keys() override { return keys; }
    KeySink& Sink() override { return sink; }
    Clipboard& ClipboardService() override { return clipboard; }
    Desktop& DesktopService() override { return desktop; }

  private:
    // Started before any key of ours goes out; the NumLock it restores is the one
    // found here, at the start, as the program's own exit restores it.
    KeyboardGuard guard{KeyboardGuard::ProgramPath(), (GetKeyState(VK_NUMLOCK) & 1) != 0};
    Win32KeySource keys;
    Win32KeySink sink;
    Win32Clipboard clipboard;
    Win32Desktop desktop;
};

}  // namespace nq::win32
