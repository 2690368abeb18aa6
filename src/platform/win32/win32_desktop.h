#pragma once

#include <string>

#include "platform/desktop.h"

namespace nq::win32 {

// The foreground window and its class, the keyboard layout of the foreground
// window's thread, and the NumLock toggle.
class Win32Desktop : public Desktop {
  public:
    WindowId ForegroundWindow() override;
    std::string WindowClassName(WindowId window) override;
    bool IsOwnWindow(WindowId window) override;
    LayoutId ForegroundLayout() override;
    // "English" for every layout whose language is English, whatever the language of
    // the user's Windows; otherwise the language's English name ("Hebrew", "German").
    std::string LayoutLanguageName(LayoutId layout) override;
    bool IsNumLockOn() override;
    // Windows changes the toggle only through a key press: one is sent, marked so
    // that the key source does not report it.
    void SetNumLockState(bool on) override;
    KeyRepeat KeyboardRepeat() override;

    // The language part of a layout: English by its primary language.
    static bool IsEnglishLayout(LayoutId layout);
};

}  // namespace nq::win32
