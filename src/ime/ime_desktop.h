#pragma once

#include "platform/desktop.h"

namespace nq {

// The desktop as an input method sees it: the focused text field stands for the
// foreground window, and the keyboard's state is what the last key event reported.
// The engine is itself one of the user's input sources, so its layout is always the
// one the keypad tables are written for.
class ImeDesktop : public Desktop {
  public:
    // What the engines may learn of a field: no class that names an office window or
    // a terminal, as an input method selects nothing and copies nothing anywhere.
    static constexpr const char* kFieldClass = "input-method-field";

    void SetField(WindowId id) { field = id; }
    void SetNumLockSeen(bool on) { numLock = on; }

    WindowId ForegroundWindow() override { return field; }
    std::string WindowClassName(WindowId) override { return kFieldClass; }
    bool IsOwnWindow(WindowId) override { return false; }
    LayoutId ForegroundLayout() override { return 1; }
    std::string LayoutLanguageName(LayoutId) override { return "English (US)"; }
    bool IsNumLockOn() override { return numLock; }
    // The user's NumLock is theirs: an input method can neither set it nor needs to,
    // since the keypad's keys count by place in the typing modes.
    void SetNumLockState(bool) override {}

  private:
    WindowId field = 0;
    bool numLock = true;
};

}  // namespace nq
