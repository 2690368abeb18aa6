#pragma once

#include <memory>
#include <string>

#include "platform/desktop_backend.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_key_sink.h"
#include "platform/x11/x11_key_source.h"
#include "platform/x11/x11_keyboard_guard.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_num_lock.h"

namespace nq::x11 {

// The X11 desktop: one connection of our own, run on the Qt event loop of the
// user-interface thread (a QCoreApplication must exist).
class X11Backend : public DesktopBackend {
  public:
    // nullptr, with a sentence for the user in *error, when there is no usable X
    // display (a Wayland session without XWayland access, for one).
    static std::unique_ptr<X11Backend> Open(std::string* error);
    // Whether an X display is there, before any Qt application object exists.
    static bool DisplayAvailable(std::string* error) { return Connection::Probe(error); }
    ~X11Backend() override;

    KeySource& Keys() override { return keys; }
    KeySink& Sink() override { return sink; }
    Clipboard& ClipboardService() override { return clipboard; }
    Desktop& DesktopService() override { return desktop; }

    Connection& Conn() { return *connection; }

  private:
    explicit X11Backend(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection;
    Keymap keymap;
    NumLockLock numLock;
    // Started before anything of ours changes the keyboard, ended after all of it.
    KeyboardGuard guard;
    X11KeySource keys;
    X11Desktop desktop;
    X11KeySink sink;
    X11Clipboard clipboard;
};

}  // namespace nq::x11
