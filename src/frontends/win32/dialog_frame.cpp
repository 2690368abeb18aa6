/*
 * Keeps a dialog window whose layout is stored in twips and worked out in pixels again whenever
 * the dots per inch change. The constructor registers the window class if needed, creates the
 * window and scales it; Add then records each control with its place, so that ScaleTo can move and
 * re-font them all later. Procedure finds the object behind a window handle, and OnMessage handles
 * scaling and colours itself, offers the rest to the handler and leaves what is not taken to the
 * system. Creation can fail, which Created reports.
 */
#include "frontends/win32/dialog_frame.h"

#include <utility>

#include "frontends/win32/window_dpi.h"
#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

void RegisterOnce(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // The class belongs to the process, not to one frame, so every dialog after the first finds it
    // here.
    if (GetClassInfoExW(instance, DialogFrame::kClassName, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // Windows takes a system colour index plus one in place of a brush handle, and no brush has to
    // be deleted.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = DialogFrame::kClassName;
    RegisterClassExW(&windowClass);
}

}  // namespace

DialogFrame::DialogFrame(const std::string& caption, int clientWidthTwips, int clientHeightTwips,
                         HWND owner, Handler handler)
    : handler(std::move(handler)), clientWidth(clientWidthTwips), clientHeight(clientHeightTwips) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance, &Procedure);
    // Passing `this` lets Procedure tie the window to the object during creation, so the handler
    // can already get messages before this call returns. The size of 100 by 100 is a placeholder
    // that ScaleTo replaces.
    window = CreateWindowExW(kExStyle, kClassName, Widen(caption).c_str(), kStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, 100, 100, owner, nullptr, instance, this);
    if (window != nullptr) {
        ScaleTo(WindowDpi(window));
    }
}

DialogFrame::~DialogFrame() {
    if (window != nullptr) {
        // Cleared first, so that messages sent while the window is destroyed get default handling
        // and do not reach the handler.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    // The controls draw with this font but do not own it, so it goes after the window that holds
    // them.
    if (font != nullptr) {
        DeleteObject(font);
    }
}

HWND DialogFrame::Add(const wchar_t* kind, int id, const std::string& caption, DWORD style,
                      const Twips& where) {
    HWND control = CreateWindowExW(0, kind, Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | style,
                                   Px(where.left), Px(where.top), Px(where.width), Px(where.height),
                                   window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Places are kept in twips, so repeated scaling does not add up rounding errors: 1500
        // twips are 100 pixels at 96 dots per inch, 150 at 144, and 100 again on the way back.
        controls.push_back({control, where});
    }
    return control;
}

// Makes the font for the new value, then refits controls and window. The negative font height asks
// for character height without the internal leading; at 144 dots per inch, 11 becomes 16.5, which
// MulDiv rounds to 17.
void DialogFrame::ScaleTo(UINT newDpi) {
    dpi = newDpi;
    // The old font is deleted only after the controls have the new one, as they would otherwise be
    // left with a dead handle.
    HFONT old = font;
    // 8.25 pt, the dialogs' font: 11 pixels at 96 dots per inch.
    font = CreateFontW(-MulDiv(11, static_cast<int>(dpi), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    for (const Placed& placed : controls) {
        SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SetWindowPos(placed.control, nullptr, Px(placed.where.left), Px(placed.where.top),
                     Px(placed.where.width), Px(placed.where.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (old != nullptr) {
        DeleteObject(old);
    }
    RECT outer{0, 0, Px(clientWidth), Px(clientHeight)};
    // Grows the client rectangle by the frame, which makes left and top negative, so the outer
    // size is the difference of the edges.
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogFrame::CentreOnScreen() {
    RECT area{};
    // The work area is the primary monitor's without the taskbar. In one 1920 pixels wide starting
    // at 0, a window of 400 gets its left edge at 760.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT outer{};
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogFrame::Show() {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

LRESULT CALLBACK DialogFrame::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<DialogFrame*>(create->lpCreateParams);
        // CreateWindowExW has not returned yet, so the member is set here for handlers that run
        // during creation.
        self->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<DialogFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // True for messages that come before WM_NCCREATE and for those after the destructor cleared
    // the pointer.
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT DialogFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        ScaleTo(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the suggested position is used; ScaleTo has already set the size from the twips.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // Labels, check boxes and frames on the dialog's own face, as in a dialog box.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        // A system brush is lent, not owned, so it must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    if (handler) {
        // An empty optional means the message was not taken; an answer of 0 counts as an answer.
        if (const std::optional<LRESULT> answer = handler(message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace nq::win32
