#pragma once

#include "platform/win32/win32_api.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nq::win32 {

// A position and size in twips, 15 to a pixel at 96 dots per inch.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window of one of the program's dialogs: a fixed frame with a close box only,
// owned by the keypad window (so it has no taskbar button), laid out in twips and
// scaled with the monitor's dots per inch. Its controls are the system's own; their
// messages go to the handler, which answers the ones it takes.
class DialogFrame {
  public:
    static constexpr wchar_t kClassName[] = L"NumquillDialog";
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;

    // `client` is the inside of the frame.
    DialogFrame(const std::string& caption, int clientWidthTwips, int clientHeightTwips, HWND owner,
                Handler handler);
    ~DialogFrame();
    DialogFrame(const DialogFrame&) = delete;
    DialogFrame& operator=(const DialogFrame&) = delete;

    HWND Handle() const { return window; }
    bool Created() const { return window != nullptr; }

    // A control of the system's class `kind` at `where`; its id is how the handler's
    // WM_COMMAND and the tests find it.
    HWND Add(const wchar_t* kind, int id, const std::string& caption, DWORD style,
             const Twips& where);
    HWND Control(int id) const { return GetDlgItem(window, id); }
    // Twips to pixels at the window's dots per inch.
    int Px(int twips) const { return MulDiv(twips, static_cast<int>(dpi), 1440); }
    UINT Dpi() const { return dpi; }

    void CentreOnScreen();
    void Show();
    void Hide() { ShowWindow(window, SW_HIDE); }
    bool IsVisible() const { return IsWindowVisible(window) != FALSE; }
    // Tab, the arrow keys and the mnemonics move through the controls.
    bool HandleDialogKeys(MSG& message) { return IsDialogMessageW(window, &message) != FALSE; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ScaleTo(UINT newDpi);

    struct Placed {
        HWND control;
        Twips where;
    };

    Handler handler;
    HWND window = nullptr;
    HFONT font = nullptr;
    UINT dpi = 96;
    int clientWidth;
    int clientHeight;
    std::vector<Placed> controls;
};

}  // namespace nq::win32
