#pragma once

#include "platform/win32/win32_api.h"

#include <optional>

#include "platform/key_source.h"

namespace nq::win32 {

// Marks key events that the platform layer sends for itself (setting the NumLock
// toggle, which Windows only changes through a key press): the key source passes
// them on without telling the program.
inline constexpr ULONG_PTR kSilentKeyMark = 0x4E514B31;  // "NQK1"

// The desktop's keys through a low-level keyboard hook (WH_KEYBOARD_LL), called on
// the thread that installed it whenever that thread takes messages. The program's
// own keys come back through it before SendInput returns, marked injected. A
// low-level mouse hook beside it reports pointer button presses (report-only): a
// click moves the caret or the focus behind the program's back.
class Win32KeySource : public KeySource {
  public:
    Win32KeySource() = default;
    ~Win32KeySource() override;
    Win32KeySource(const Win32KeySource&) = delete;
    Win32KeySource& operator=(const Win32KeySource&) = delete;

    bool Install(Handler handler) override;
    void Remove() override;
    bool IsInstalled() const override { return hook != nullptr; }
    // Windows hands every key to the hook: nothing to claim in advance.
    void SetTypingKeysWanted(bool) override {}

    // The event the hook saw, as the program is told of it; exposed for tests.
    static KeyEvent ToKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& key);
    // The report of a pointer message, or nothing for moves, releases and the wheel.
    static std::optional<KeyEvent> ToButtonEvent(WPARAM message, const MSLLHOOKSTRUCT& mouse);

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);

    Handler handler;
    HHOOK hook = nullptr;
    HHOOK mouseHook = nullptr;
};

}  // namespace nq::win32
