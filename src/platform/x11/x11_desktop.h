#pragma once

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_num_lock.h"

namespace nq::x11 {

// Windows, layouts and NumLock as X shows them. The foreground window is the
// client window (the one the window manager marks with WM_STATE) that holds the
// focus or one of its children. The keyboard group is global in X, so the layout
// of the foreground window is the current group: its id is the group index + 1,
// its name the group's XKB name ("English (US)").
class X11Desktop : public Desktop {
  public:
    X11Desktop(Connection& connection, Keymap& keymap, NumLockLock& numLock);

    WindowId ForegroundWindow() override;
    std::string WindowClassName(WindowId window) override;
    // A client window whose _NET_WM_PID is this process (the toolkit sets it on every
    // top-level window it makes).
    bool IsOwnWindow(WindowId window) override;
    LayoutId ForegroundLayout() override;
    std::string LayoutLanguageName(LayoutId layout) override;
    bool IsNumLockOn() override;
    void SetNumLockState(bool on) override;
    KeyRepeat KeyboardRepeat() override;

  private:
    bool HasWmState(Window window);
    // The client window at or below window, 0 when there is none.
    Window ClientBelow(Window window, int depth);

    Connection& connection;
    Keymap& keymap;
    NumLockLock& numLock;
    Atom wmState;
    Atom wmPid;
};

}  // namespace nq::x11
