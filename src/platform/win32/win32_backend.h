#pragma once

#include "platform/desktop_backend.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_key_sink.h"
#include "platform/win32/win32_key_source.h"

namespace nq::win32 {

// The Windows desktop: the keyboard hook, SendInput, the clipboard, and the
// foreground window with its layout.
class Win32Backend : public DesktopBackend {
  public:
    KeySource& Keys() override { return keys; }
    KeySink& Sink() override { return sink; }
    Clipboard& ClipboardService() override { return clipboard; }
    Desktop& DesktopService() override { return desktop; }

  private:
    Win32KeySource keys;
    Win32KeySink sink;
    Win32Clipboard clipboard;
    Win32Desktop desktop;
};

}  // namespace nq::win32
