#include "platform/win32/win32_key_source.h"

#include <utility>

#include "platform/virtual_keys.h"

namespace nq::win32 {

namespace {

// The hook procedure gets no context: the source that installed the hook on this
// thread is found here. One hook per thread, set and cleared by Install and Remove.
thread_local Win32KeySource* installedSource = nullptr;

}  // namespace

Win32KeySource::~Win32KeySource() {
    Remove();
}

bool Win32KeySource::Install(Handler newHandler) {
    if (hook != nullptr) {
        handler = std::move(newHandler);
        return true;
    }
    if (installedSource != nullptr) {
        return false;  // another source holds this thread's hook
    }
    handler = std::move(newHandler);
    installedSource = this;
    hook = SetWindowsHookExW(WH_KEYBOARD_LL, &HookProc, GetModuleHandleW(nullptr), 0);
    if (hook == nullptr) {
        installedSource = nullptr;
        return false;
    }
    // Without it a click is not seen; the keys still work, so its failure is not theirs.
    mouseHook = SetWindowsHookExW(WH_MOUSE_LL, &MouseHookProc, GetModuleHandleW(nullptr), 0);
    return true;
}

void Win32KeySource::Remove() {
    if (hook == nullptr) {
        return;
    }
    UnhookWindowsHookEx(hook);
    hook = nullptr;
    if (mouseHook != nullptr) {
        UnhookWindowsHookEx(mouseHook);
        mouseHook = nullptr;
    }
    if (installedSource == this) {
        installedSource = nullptr;
    }
}

KeyEvent Win32KeySource::ToKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    KeyEvent event;
    event.vk = static_cast<int>(key.vkCode & 0xFF);
    event.down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    event.system = (key.flags & LLKHF_ALTDOWN) != 0;
    event.injected = (key.flags & LLKHF_INJECTED) != 0;
    return event;
}

std::optional<KeyEvent> Win32KeySource::ToButtonEvent(WPARAM message, const MSLLHOOKSTRUCT& mouse) {
    KeyEvent event;
    switch (message) {
        case WM_LBUTTONDOWN:
            event.vk = vk::LButton;
            break;
        case WM_RBUTTONDOWN:
            event.vk = vk::RButton;
            break;
        case WM_MBUTTONDOWN:
            event.vk = vk::MButton;
            break;
        case WM_XBUTTONDOWN:
            event.vk = HIWORD(mouse.mouseData) == XBUTTON2 ? vk::XButton2 : vk::XButton1;
            break;
        default:
            return std::nullopt;  // moves, releases and the wheel leave the caret where it is
    }
    event.injected = (mouse.flags & LLMHF_INJECTED) != 0;
    event.reportOnly = true;
    return event;
}

LRESULT CALLBACK Win32KeySource::MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
    Win32KeySource* source = installedSource;
    if (code == HC_ACTION && source != nullptr && source->handler) {
        const auto& mouse = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (const auto event = ToButtonEvent(wParam, mouse)) {
            source->handler(*event);  // told only: the click always goes on
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Win32KeySource::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    Win32KeySource* source = installedSource;
    if (code == HC_ACTION && source != nullptr && source->handler) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (key.dwExtraInfo != kSilentKeyMark) {
            const KeyEvent event = ToKeyEvent(wParam, key);
            // The handler answers key-downs; a key-up always goes on.
            if (source->handler(event) && event.down) {
                return 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace nq::win32
