/*
 * Asks user32 for the window's own DPI, falling back to the screen's vertical DPI and then to 96.
 */
#include "frontends/win32/window_dpi.h"

namespace nq::win32 {

UINT WindowDpi(HWND window) {
    // GetDpiForWindow is Windows 10's; older systems (and wine) may lack it.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once, on the first call; a null result is kept too.
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi != nullptr && window != nullptr) {
        const UINT dpi = getDpi(window);
        // 0 means an invalid window handle.
        if (dpi != 0) {
            return dpi;
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace nq::win32
