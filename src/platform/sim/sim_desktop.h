#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/key_sink.h"
#include "platform/key_source.h"
#include "platform/sim/sim_clipboard.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_text_field.h"

namespace nq::sim {

// A desktop for tests: windows with class names, keyboard layouts and a text field
// each, a US keyboard with Shift, Ctrl, CapsLock and NumLock, and a clipboard.
// Like a real desktop it passes every key event, the program's own included,
// through the installed key source handler before the sending call returns.
class SimDesktop : public KeySource, public KeySink, public Desktop {
  public:
    static constexpr LayoutId kEnglishUS = 0x04090409;
    static constexpr LayoutId kEnglishUK = 0x08090809;
    static constexpr LayoutId kHebrew = 0x040D040D;

    struct Window {
        std::string className;
        LayoutId layout = kEnglishUS;
        SimTextField field;
        bool canCopy = true;  // Ctrl+C / Ctrl+V work
        // Its selection is read without a copy (and the clipboard left alone).
        bool selectionReadable = false;
        // Seen to be still at work until this time (a busy application's copy).
        std::int64_t busyUntilMs = -1;
        // A window of the program itself (one of its dialogs).
        bool own = false;
    };

    explicit SimDesktop(SimClock& clock);

    // Windows: ids start at 1; the first one added takes the focus.
    WindowId AddWindow(const std::string& className, LayoutId layout = kEnglishUS);
    void Focus(WindowId window) { foreground = window; }
    Window& Win(WindowId window) { return windows.at(window); }
    SimTextField& Field() { return windows.at(foreground).field; }
    void SetLayoutName(LayoutId layout, const std::string& name) { layoutNames[layout] = name; }

    // The user at the keyboard.
    void UserKeyDown(int vk, bool alt = false);
    void UserKeyUp(int vk);
    void UserPress(int vk, bool alt = false) {
        UserKeyDown(vk, alt);
        UserKeyUp(vk);
    }
    // The user clicks into the focused window's text: the caret goes to caretAt.
    void UserClick(std::size_t caretAt);
    // A click that reaches no text (a title bar, another window's frame).
    void UserButton();

    // Every key event that reached the applications, in order.
    std::vector<KeyEvent> appEvents;
    SimClipboard clipboard;
    bool capsLock = false;
    bool numLockOn = false;
    bool installFails = false;  // the key source cannot take the keys
    bool typingKeysWanted = false;

    // KeySource
    bool Install(Handler handler) override;
    void Remove() override { hook = nullptr; }
    bool IsInstalled() const override { return static_cast<bool>(hook); }
    void SetTypingKeysWanted(bool wanted) override { typingKeysWanted = wanted; }

    // KeySink
    void SendKey(int vk, int flags) override;
    int VkKeyScan(char32_t c) const override;
    bool TargetBusy() override;

    // Desktop
    WindowId ForegroundWindow() override { return foreground; }
    std::string WindowClassName(WindowId window) override;
    bool IsOwnWindow(WindowId window) override;
    LayoutId ForegroundLayout() override;
    std::string LayoutLanguageName(LayoutId layout) override;
    bool IsNumLockOn() override { return numLockOn; }
    void SetNumLockState(bool on) override { numLockOn = on; }

  private:
    void Deliver(const KeyEvent& event);
    void Apply(const KeyEvent& event);
    // The character a key types with the current modifiers, 0 for none.
    char CharOf(int vk) const;

    SimClock& clock;
    Handler hook;
    std::map<WindowId, Window> windows;
    std::map<LayoutId, std::string> layoutNames;
    WindowId foreground = 0;
    WindowId nextWindow = 1;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

}  // namespace nq::sim
