#pragma once

#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/key_sink.h"
#include "platform/key_source.h"

namespace nq {

// The desktop services of one platform, opened together: the keyboard in and out,
// the clipboard, and windows, layouts and lock keys.
class DesktopBackend {
  public:
    virtual ~DesktopBackend() = default;
    virtual KeySource& Keys() = 0;
    virtual KeySink& Sink() = 0;
    virtual Clipboard& ClipboardService() = 0;
    virtual Desktop& DesktopService() = 0;
};

}  // namespace nq
