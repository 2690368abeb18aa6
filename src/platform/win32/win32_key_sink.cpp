/*
 * Sends keys and characters as input events to whatever window has the focus. The layout is looked
 * up on every call, because the foreground window, and its layout with it, can change between two
 * keys. VkKeyScan answers with a key and its modifiers, or -1 where no single key press types the
 * character.
 */
#include "platform/win32/win32_key_sink.h"

#include "platform/win32/win32_api.h"

#include "platform/virtual_keys.h"

namespace nq::win32 {

namespace {

HKL ForegroundLayout() {
    const HWND foreground = GetForegroundWindow();
    return GetKeyboardLayout(foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr)
                                                   : 0);
}

}  // namespace

void Win32KeySink::SendKey(int vk, int flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk & 0xFF);
    input.ki.wScan = static_cast<WORD>(
        MapVirtualKeyExW(static_cast<UINT>(vk & 0xFF), MAPVK_VK_TO_VSC, ForegroundLayout()));
    if ((flags & vk::ExtendedKey) != 0) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    if ((flags & vk::KeyUpFlag) != 0) {
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
    }
    // The guard hears of a press before it is sent: if the program dies in between, the key is
    // already on its list. Releases leave nothing held, so they are not announced.
    if (guard != nullptr && (flags & vk::KeyUpFlag) == 0) {
        guard->Pressing(vk, (flags & vk::ExtendedKey) != 0);
    }
    SendInput(1, &input, sizeof input);
}

int Win32KeySink::VkKeyScan(char32_t c) const {
    if (c > 0xFFFF) {
        return -1;  // one UTF-16 unit only: no key types a character beyond it
    }
    const HKL layout = ForegroundLayout();
    const SHORT key = VkKeyScanExW(static_cast<WCHAR>(c), layout);
    if (key == -1) {
        return -1;
    }
    // The top bit of the key's character marks a dead key.
    if ((MapVirtualKeyExW(static_cast<UINT>(key & 0xFF), MAPVK_VK_TO_CHAR, layout) & 0x80000000U) !=
        0) {
        return -1;
    }
    // Windows' modifier bits (1 Shift, 2 Ctrl, 4 Alt) are the program's.
    return static_cast<int>(static_cast<unsigned short>(key) & 0x7FF);
}

bool Win32KeySink::TypeCharacter(char32_t c) {
    if (c == 0 || c > 0xFFFF) {
        return false;
    }
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        // For a Unicode event the character goes in the scan code and the virtual key must be 0,
        // as the empty initializer leaves it.
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = static_cast<WORD>(c);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

}  // namespace nq::win32
