/*
 * Asks Windows afresh on each call and keeps no state of its own. Window and layout handles travel
 * through the program as plain integers and are turned back into handles or language ids here. The
 * layout is that of the foreground window's thread, since each thread may have its own. A NumLock
 * change goes out as a marked key press, which the keyboard hook passes on without a report.
 */
#include "platform/win32/win32_desktop.h"

#include "platform/win32/win32_api.h"

#include <array>

#include "platform/win32/win32_key_source.h"
#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

HWND ToWindow(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
}

// The low word of a layout handle is its language id: 0x04090409 gives 0x0409. IsEnglishLayout
// then looks at the primary language alone, so 0x0409 (US) and 0x0809 (UK) both count as English.
LANGID LanguageOf(LayoutId layout) {
    return static_cast<LANGID>(layout & 0xFFFF);
}

void SendSilentKey(WORD vk, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // NumLock is an extended key, so both the press and the release carry the flag.
    input.ki.dwFlags = flags | KEYEVENTF_EXTENDEDKEY;
    input.ki.dwExtraInfo = kSilentKeyMark;
    SendInput(1, &input, sizeof input);
}

}  // namespace

WindowId Win32Desktop::ForegroundWindow() {
    return static_cast<WindowId>(reinterpret_cast<UINT_PTR>(GetForegroundWindow()));
}

bool Win32Desktop::IsOwnWindow(WindowId window) {
    DWORD process = 0;
    // The thread id comes back as 0 for a window that no longer exists, which then counts as not
    // ours.
    return window != 0 && GetWindowThreadProcessId(ToWindow(window), &process) != 0 &&
           process == GetCurrentProcessId();
}

std::string Win32Desktop::WindowClassName(WindowId window) {
    std::array<wchar_t, 256> name{};
    const int length = GetClassNameW(ToWindow(window), name.data(), static_cast<int>(name.size()));
    return length > 0 ? Narrow(std::wstring_view(name.data(), static_cast<std::size_t>(length)))
                      : std::string();
}

LayoutId Win32Desktop::ForegroundLayout() {
    const HWND foreground = GetForegroundWindow();
    // Thread 0 stands for the calling thread: with no foreground window the answer is our own
    // layout.
    const HKL layout = GetKeyboardLayout(
        foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0);
    return static_cast<LayoutId>(reinterpret_cast<UINT_PTR>(layout));
}

bool Win32Desktop::IsEnglishLayout(LayoutId layout) {
    return layout != 0 && PRIMARYLANGID(LanguageOf(layout)) == LANG_ENGLISH;
}

std::string Win32Desktop::LayoutLanguageName(LayoutId layout) {
    if (IsEnglishLayout(layout)) {
        return "English";
    }
    if (layout == 0) {
        return {};
    }
    // The English name of the language, whatever the user's display language; only
    // an English layout may ever read "English" here.
    std::array<wchar_t, 256> name{};
    const LCID locale = MAKELCID(LanguageOf(layout), SORT_DEFAULT);
    const int length = GetLocaleInfoW(locale, LOCALE_SENGLISHLANGUAGENAME, name.data(),
                                      static_cast<int>(name.size()));
    // The length counts the closing null: "German" gives 7, of which 6 characters are kept. A
    // length of 0 is a failure and gives an empty name.
    std::string text =
        length > 1 ? Narrow(std::wstring_view(name.data(), static_cast<std::size_t>(length - 1)))
                   : std::string();
    if (text.find("English") != std::string::npos) {
        text.clear();
    }
    return text;
}

bool Win32Desktop::IsNumLockOn() {
    // The low bit is the toggle; the high bit would say whether the key is held down.
    return (GetKeyState(VK_NUMLOCK) & 1) != 0;
}

void Win32Desktop::SetNumLockState(bool on) {
    // A press flips the toggle rather than setting it, so one sent when the state is already right
    // would undo it.
    if (IsNumLockOn() == on) {
        return;
    }
    SendSilentKey(VK_NUMLOCK, 0);
    SendSilentKey(VK_NUMLOCK, KEYEVENTF_KEYUP);
}

KeyRepeat Win32Desktop::KeyboardRepeat() {
    // When Windows does not answer a query, the matching field keeps the default that KeyRepeat
    // gives it.
    KeyRepeat repeat;
    int delay = 1;
    if (SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) {
        repeat.delayMs = 250 * (delay + 1);  // 0..3: 250..1000 ms
    }
    DWORD speed = 31;
    if (SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) {
        // 0..31: about 2.5 to 30 repeats a second.
        repeat.intervalMs = static_cast<int>(1000.0 / (2.5 + speed * 27.5 / 31.0));
    }
    return repeat;
}

}  // namespace nq::win32
