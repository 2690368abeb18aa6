#pragma once

#include <cstdint>
#include <string>

namespace nq {

using WindowId = std::uint64_t;
using LayoutId = std::uint64_t;  // 0 is never a layout

// How the keyboard repeats a key held down.
struct KeyRepeat {
    int delayMs = 500;    // before the first repeat
    int intervalMs = 33;  // between repeats
};

// Windows, keyboard layouts and the keyboard's lock state.
class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual WindowId ForegroundWindow() = 0;
    virtual std::string WindowClassName(WindowId window) = 0;
    // True for a window of this program (a dialog, a box, the keypad window).
    virtual bool IsOwnWindow(WindowId window) = 0;

    // The layout in force for the foreground window and its language's name
    // ("English (US)", "Hebrew"); the name is empty when unknown.
    virtual LayoutId ForegroundLayout() = 0;
    virtual std::string LayoutLanguageName(LayoutId layout) = 0;

    virtual bool IsNumLockOn() = 0;
    // Sets the NumLock toggle without a key event.
    virtual void SetNumLockState(bool on) = 0;

    // The user's repeat delay and rate.
    virtual KeyRepeat KeyboardRepeat() { return {}; }
};

}  // namespace nq
