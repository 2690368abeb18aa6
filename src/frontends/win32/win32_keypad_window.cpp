/*
 * Draws the keypad in a topmost window that never takes the focus, and turns window, tray and
 * timer events into calls of the program's handlers. Procedure finds the object behind the window
 * handle and passes messages to OnMessage. The setters store what is to be seen (lit keys, mode
 * line, info line, candidate words) and invalidate the window; Paint then draws all of it from
 * that state. Positions are design pixels for 96 dots per inch, scaled by the painter that ScaleTo
 * replaces whenever the DPI changes. Place sets the final size and the height of the candidate
 * strip.
 */
#include "frontends/win32/win32_keypad_window.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "frontends/win32/window_dpi.h"
#include "platform/win32/win32_text.h"
#include "shell/key_layout.h"
#include "shell/mode_look.h"

namespace nq::win32 {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// No taskbar button, above other windows, and never given the focus: the keys typed
// on the pad go to the application in front.
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
constexpr COLORREF kInfoColour = RGB(147, 68, 172);
// Left, top, right and bottom in design pixels; Paint scales them before drawing.
constexpr RECT kModeLine{24, 0, 24 + 121, 13};
constexpr RECT kInfoLine{0, 218, 169, 218 + 13};
constexpr COLORREF kMarkedColour = RGB(178, 172, 255);
constexpr int kStripMargin = 3;  // the words clear of the window's edges
constexpr int kStripGap = 6;     // between two words

// A class name can be registered only once in a process, so a later window finds the class and
// uses it again. A failed registration shows up as a failed CreateWindowExW.
void RegisterOnce(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, Win32KeypadWindow::kClassName, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = Win32KeypadWindow::kClassName;
    RegisterClassExW(&windowClass);
}

// Strips spaces and tabs at both ends; text of nothing else becomes empty. For two blanks, "abc"
// and one blank, first is 2 and the last letter is at 4, so 4 - 2 + 1 = 3 characters are kept.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

Win32KeypadWindow::Win32KeypadWindow(Clock& clock, Handlers handlers)
    : clock(clock),
      handlers(std::move(handlers)),
      clearInfo(clock.CreateTimer([this] {
          infoLine.clear();
          if (window != nullptr) {
              InvalidateRect(window, nullptr, FALSE);
          }
      })),
      exitTimer(clock.CreateTimer([this] {
          // The plain name would mean the constructor's parameter, which is gone when the timer
          // runs.
          if (this->handlers.close) {
              this->handlers.close(true);
          }
      })) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance, &Procedure);
    // Explorer broadcasts this message when it makes a new taskbar. Its number is known only at
    // run time, so OnMessage compares it outside the case labels; 0 means that registering failed.
    taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    // The object travels as the creation parameter, which Procedure picks up in WM_NCCREATE. Size
    // and position are provisional until Place runs.
    window = CreateWindowExW(kExStyle, kClassName, L"Numquill", kStyle, 0, 0, kClientWidth,
                             kOuterHeight, nullptr, nullptr, instance, this);
    if (window == nullptr) {
        // The window stays null, and the tray, painter and fonts are not made.
        return;
    }
    tray = std::make_unique<TrayIcon>(window);
    ScaleTo(WindowDpi(window));
}

Win32KeypadWindow::~Win32KeypadWindow() {
    // The icon goes first, because the shell knows it by the window's handle.
    tray.reset();
    if (window != nullptr) {
        // DestroyWindow still sends messages; with the pointer cleared they go to the default
        // procedure and not to an object being torn down.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    for (HFONT font : {lineFont, stripFont}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
}

// Messages that arrive before WM_NCCREATE find no object and get the default handling. The handle
// is stored here because OnMessage needs it before CreateWindowExW has returned.
LRESULT CALLBACK Win32KeypadWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32KeypadWindow*>(create->lpCreateParams);
        self->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32KeypadWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32KeypadWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            Paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // painted whole, off screen
        case WM_MOUSEACTIVATE:
            // A click on the pad leaves the focus with the application the user types in.
            return MA_NOACTIVATE;
        case WM_CLOSE:
            // Whatever asked, the program decides: the close box only hides.
            if (handlers.close) {
                handlers.close(false);
            }
            // Not passed on to DefWindowProcW, which would destroy the window.
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // FALSE means the session's end was called off. When it is real, the handler must
            // finish its work before returning, as the process may be ended afterwards.
            if (wParam != FALSE && handlers.sessionEnds) {
                handlers.sessionEnds();
            }
            return 0;
        case WM_DPICHANGED: {
            // Painter and fonts change before the window is resized, so the repaint already uses
            // the new scale.
            ScaleTo(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case TrayIcon::kCallbackMessage:
            if (handlers.trayIcon) {
                // The event is in the low word because TrayIcon::Add asks the shell for version 4,
                // which also reports a right click as WM_CONTEXTMENU.
                switch (LOWORD(lParam)) {
                    case WM_LBUTTONUP:
                        handlers.trayIcon(TrayIconEvent::LeftClick);
                        break;
                    case WM_CONTEXTMENU:
                        handlers.trayIcon(TrayIconEvent::RightClick);
                        break;
                    default:
                        break;
                }
            }
            return 0;
        // Posted by a later copy of the program, through NamedMutexLock, before it gives up.
        case kShowMessage:
            if (handlers.showRequested) {
                handlers.showRequested();
            }
            return 0;
        // Posted from the console handler's thread, so that the exit itself runs on the window's
        // thread.
        case kQuitMessage:
            if (handlers.close) {
                handlers.close(true);
            }
            return 0;
        default:
            if (message == taskbarCreated && taskbarCreated != 0 && tray) {
                tray->Readd();
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// 96 dots per inch is scale 1, and 144 is 1.5. The painter is replaced before the fonts are made,
// because their height comes from it.
void Win32KeypadWindow::ScaleTo(UINT dpi) {
    scale = dpi / 96.0;
    painter = std::make_unique<KeyPainter>(scale);
    MakeFonts();
}

// Runs again at each DPI change, hence the deletion of the old pair. A negative height asks for
// the height of the characters, without the internal leading of the line.
void Win32KeypadWindow::MakeFonts() {
    for (HFONT font : {lineFont, stripFont}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    // Bold 8.25 pt: 11 pixels at 96 dots per inch; the strip's words in the same size,
    // the marked one bold.
    lineFont = CreateFontW(-painter->Scaled(11), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    stripFont = CreateFontW(-painter->Scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

// Everything is drawn into a bitmap in memory and copied over in one go, so the keys do not
// flicker, although the background is never erased on screen.
void Win32KeypadWindow::Paint(HDC target) {
    RECT client;
    GetClientRect(window, &client);
    HDC dc = CreateCompatibleDC(target);
    HBITMAP canvas = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldCanvas = SelectObject(dc, canvas);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    for (const KeyPicture& key : kKeyPictures) {
        // The lit flags are indexed by the picture's index, not by the key number that ColorKey
        // and IsLit are given.
        painter->PaintKey(dc, key, lit[static_cast<std::size_t>(key.index)]);
    }
    HGDIOBJ oldFont = SelectObject(dc, lineFont);
    SetBkMode(dc, TRANSPARENT);
    const auto scaled = [this](const RECT& r) {
        return RECT{painter->Scaled(r.left), painter->Scaled(r.top), painter->Scaled(r.right),
                    painter->Scaled(r.bottom)};
    };
    RECT mode = scaled(kModeLine);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, Widen(modeLine).c_str(), -1, &mode,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT info = scaled(kInfoLine);
    SetTextColor(dc, kInfoColour);
    DrawTextW(dc, Widen(infoLine).c_str(), -1, &info,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (stripBand > 0) {
        PaintStrip(dc, RECT{0, client.bottom - stripBand, client.right, client.bottom});
    }
    SelectObject(dc, oldFont);

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(dc);
}

// Chooses and stores the words that fit; drawing them is left to PaintStrip. The old words are
// dropped first, so without a window or a font the strip ends up empty.
void Win32KeypadWindow::ShowCandidates(const std::vector<std::string>& words, int marked) {
    strip.clear();
    if (window == nullptr || lineFont == nullptr) {
        return;
    }
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, lineFont);  // measured bold: the widest it is drawn
    // Four margins: two for the window's edges and two for the padding PaintStrip adds inside a
    // marked word's box.
    const int room = painter->Scaled(kClientWidth - 4 * kStripMargin);
    strip = StripLayout::Words(words, marked, room, [dc](const std::string& text) {
        const std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    });
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    if (stripBand > 0) {
        RECT client;
        GetClientRect(window, &client);
        const RECT band{0, client.bottom - stripBand, client.right, client.bottom};
        InvalidateRect(window, &band, FALSE);
    }
}

// Works in two passes: the first measures the words and breaks them into lines, the second centres
// and draws each line. The widths must be known before a line can be centred.
void Win32KeypadWindow::PaintStrip(HDC dc, const RECT& band) {
    // The words flow into centred lines, as many as the band holds.
    struct Placed {
        std::wstring text;
        bool marked;
        int width;
    };
    // Starts with one empty line so that back() is valid from the first word on.
    std::vector<std::vector<Placed>> lines(1);
    const int margin = painter->Scaled(kStripMargin);
    const int gap = painter->Scaled(kStripGap);
    const int room = band.right - band.left - 2 * margin;
    int used = 0;
    for (const StripWord& word : strip) {
        SelectObject(dc, word.marked ? lineFont : stripFont);
        std::wstring text = Widen(word.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        const int width = static_cast<int>(size.cx) + (word.marked ? 2 * margin : 0);
        // With a room of 160, a gap of 6 and 100 used, a word of 60 needs 166 and starts a new
        // line. A word too wide for any line still gets one of its own, since an empty line is
        // never broken.
        if (!lines.back().empty() && used + gap + width > room) {
            lines.emplace_back();
            used = 0;
        }
        used += (lines.back().empty() ? 0 : gap) + width;
        lines.back().push_back({std::move(text), word.marked, width});
    }
    SelectObject(dc, stripFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = static_cast<int>(metrics.tmHeight);
    int top = band.top + painter->Scaled(1);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const auto& line : lines) {
        // A line that would be cut off at the bottom is left out, and the lines after it too.
        if (top + lineHeight > band.bottom) {
            break;
        }
        int width = 0;
        for (const Placed& word : line) {
            width += (width == 0 ? 0 : gap) + word.width;
        }
        // A line of 100 in a room of 160 starts 30 in from the margin; one wider than the room
        // starts at the margin.
        int left = band.left + margin + std::max(0, (room - width) / 2);
        for (const Placed& word : line) {
            RECT box{left, top, left + word.width, top + lineHeight};
            if (word.marked) {
                HBRUSH mark = CreateSolidBrush(kMarkedColour);
                FillRect(dc, &box, mark);
                DeleteObject(mark);
            }
            SelectObject(dc, word.marked ? lineFont : stripFont);
            DrawTextW(dc, word.text.c_str(), -1, &box,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            left += word.width + gap;
        }
        top += lineHeight;
    }
}

void Win32KeypadWindow::ColorKey(int key, bool value) {
    // Changes are ignored while the window is hidden. Hide clears the flags, so a key whose
    // release comes later is not still lit when the pad returns.
    if (!IsVisible()) {
        return;
    }
    // Keys without a picture on the pad are ignored.
    const KeyPicture* picture = FindKeyPicture(key);
    if (picture == nullptr) {
        return;
    }
    lit[static_cast<std::size_t>(picture->index)] = value;
    // The pump keeps the thread until the key is done: paint now, not on the next turn.
    RECT area{painter->Scaled(picture->left), painter->Scaled(picture->top),
              painter->Scaled(picture->left + picture->width),
              painter->Scaled(picture->top + picture->height)};
    InvalidateRect(window, &area, FALSE);
    UpdateWindow(window);
}

bool Win32KeypadWindow::IsLit(int key) const {
    const KeyPicture* picture = FindKeyPicture(key);
    return picture != nullptr && lit[static_cast<std::size_t>(picture->index)];
}

void Win32KeypadWindow::ShowInfo(const std::string& info, bool endless) {
    infoLine = info;
    if (window != nullptr) {
        InvalidateRect(window, nullptr, FALSE);
    }
    if (!endless) {
        clearInfo->Start(kInfoClearMs);
    }
}

void Win32KeypadWindow::UpdateCaption(const std::string& newCap) {
    // The tray tip is made from this text too, but only when RefreshTip runs, so the caption has
    // to be set before SetTrayIcon for the two to agree.
    modeLine = TrimBlanks(newCap);
    if (window != nullptr) {
        InvalidateRect(window, nullptr, FALSE);
    }
}

void Win32KeypadWindow::RefreshTip() {
    if (tray) {
        tray->SetTip(TrayTip(modeLine));
    }
}

void Win32KeypadWindow::SetTrayIcon(int mode) {
    if (!tray) {
        return;
    }
    tray->SetPicture(mode);
    // For a mode without a picture the window keeps the icon it has.
    if (HICON picture = tray->Picture(mode); picture != nullptr) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(picture));
    }
    RefreshTip();
}

void Win32KeypadWindow::SetModeTicks(int mode) {
    if (tray) {
        tray->SetTickedMode(mode);
    }
}

void Win32KeypadWindow::ShowErrorBox(const std::string& text) {
    MessageBoxW(window, Widen(text).c_str(), L"Numquill", MB_OK | MB_ICONERROR);
}

void Win32KeypadWindow::ShowHelp(bool showSettings) {
    // Taking the error code keeps is_regular_file from throwing; a path that cannot be examined
    // counts as missing.
    std::error_code missing;
    bool opened = false;
    if (!helpFile.empty() && std::filesystem::is_regular_file(helpFile, missing)) {
        std::wstring address = L"file:///";
        for (const wchar_t c : helpFile) {
            switch (c) {
                case L'\\':
                    address += L'/';
                    break;
                case L' ':
                    address += L"%20";
                    break;
                case L'%':
                    address += L"%25";
                    break;
                case L'#':
                    address += L"%23";
                    break;
                default:
                    address += c;
            }
        }
        // Added after the loop, so that this # is not encoded.
        if (showSettings) {
            address += L"#settings";
        }
        // A file opened through its type's handler loses the anchor: the page goes to the
        // user's browser as an address instead, and to the file's handler only when no
        // browser is known.
        std::array<wchar_t, MAX_PATH> browser{};
        DWORD size = static_cast<DWORD>(browser.size());
        // An executable path that does not fit the buffer also counts as no browser known.
        const bool haveBrowser = AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, L"http",
                                                   L"open", browser.data(), &size) == S_OK;
        const auto result =
            haveBrowser
                ? ShellExecuteW(nullptr, L"open", browser.data(), (L"\"" + address + L"\"").c_str(),
                                nullptr, SW_SHOWNORMAL)
                : ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecuteW reports success with a value above 32; lower values are error codes.
        opened = reinterpret_cast<INT_PTR>(result) > 32;
    }
    if (!opened) {
        MessageBoxW(window,
                    L"Could not open the help file, please open it through the Numquill "
                    L"shortcuts group",
                    L"Numquill - Help", MB_OK);
    }
}

void Win32KeypadWindow::RequestExit() {
    // F12 asks from inside the key hook; the exit runs on the next turn of the loop.
    exitTimer->Start(0);
}

WindowId Win32KeypadWindow::KeypadWindow() const {
    return static_cast<WindowId>(reinterpret_cast<UINT_PTR>(window));
}

void Win32KeypadWindow::ShowWithoutFocus() {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Puts the pad back on top of other topmost windows, again without activating it.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32KeypadWindow::Hide() {
    ShowWindow(window, SW_HIDE);
    lit.fill(false);
}

bool Win32KeypadWindow::IsVisible() const {
    return window != nullptr && IsWindowVisible(window) != FALSE;
}

void Win32KeypadWindow::ApplyOpacity(int level) {
    // Levels outside the range are pulled to its nearer end.
    opacity = std::clamp(level, kMinAlpha, kOpaque);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (opacity >= kOpaque) {
        // A fully opaque window needs no layering, so the style is taken off.
        SetWindowLongPtrW(window, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        return;
    }
    // The style has to be set first: SetLayeredWindowAttributes fails on a window without it.
    SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(opacity), LWA_ALPHA);
}

void Win32KeypadWindow::SetTopMost(bool topmost) {
    SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Puts the window in the bottom right corner of the work area, which leaves out the taskbar. If
// the work area cannot be had, the whole primary screen is used.
void Win32KeypadWindow::Place() {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // The client area is the design width; the outer height includes the frame.
    RECT frame{0, 0, painter->Scaled(kClientWidth), 0};
    // Only the width is taken from this rectangle; kOuterHeight already counts the frame.
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const int outerWidth = frame.right - frame.left;
    // The band is settled before the outer height, which includes it.
    stripBand = StripLayout::BandHeight(work.bottom - work.top, painter->Scaled(kOuterHeight),
                                        painter->Scaled(kStripHeight), painter->Scaled(kBottomGap));
    const int outerHeight = painter->Scaled(kOuterHeight) + stripBand;
    const int left = work.right - outerWidth - painter->Scaled(kRightGap);
    // The bottom edge stays put, so a strip makes the window grow upwards: with the work area
    // ending at 1040, a height of 300 and a gap of 10 the top is at 730, and a band of 30 moves it
    // to 700.
    const int top = work.bottom - outerHeight - painter->Scaled(kBottomGap);
    SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace nq::win32
