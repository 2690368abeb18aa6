#pragma once

#include "platform/win32/win32_api.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/win32/key_painter.h"
#include "frontends/win32/tray_icon.h"
#include "platform/clock.h"
#include "platform/keypad_view.h"
#include "shell/settings_form.h"
#include "shell/strip_layout.h"
#include "shell/tray_menu.h"

namespace nq::win32 {

// The keypad window on Win32: a small topmost tool window that never takes the focus,
// layered when translucent, drawing the fifteen keys, the mode line, the information
// line and, where the screen has room below the keypad, the candidate strip. It owns the tray icon.
// What its events mean is the program's business: they go to the handlers below.
class Win32KeypadWindow : public KeypadView {
  public:
    static constexpr wchar_t kClassName[] = L"NumquillKeypad";
    static constexpr int kClientWidth = 170;  // 2550 twips
    static constexpr int kOuterHeight = 265;  // 3970 twips, frame included
    static constexpr int kRightGap = 7;       // 105 twips
    static constexpr int kBottomGap = 30;     // 450 twips
    // The candidate strip: a band below the information line.
    static constexpr int kStripHeight = 30;
    static constexpr int kInfoClearMs = 2500;
    static constexpr int kOpaque = 255;
    static constexpr int kMinAlpha = SettingsForm::kMinAlpha;
    // A second copy asks the first to show its window with this message.
    static constexpr UINT kShowMessage = WM_APP + 2;
    // Ctrl+C in a console, from the console's own thread.
    static constexpr UINT kQuitMessage = WM_APP + 3;

    struct Handlers {
        // The close box or the end of the session; true asks for the real exit.
        std::function<void(bool realExit)> close;
        std::function<void(TrayIconEvent)> trayIcon;
        std::function<void(TrayCommand)> trayCommand;
        std::function<void()> showRequested;
        // The session ends: the program must be down when this returns.
        std::function<void()> sessionEnds;
    };

    Win32KeypadWindow(Clock& clock, Handlers handlers);
    ~Win32KeypadWindow() override;
    Win32KeypadWindow(const Win32KeypadWindow&) = delete;
    Win32KeypadWindow& operator=(const Win32KeypadWindow&) = delete;

    HWND Handle() const { return window; }
    bool Created() const { return window != nullptr; }

    // What the core sees.
    void ColorKey(int key, bool value) override;
    void ShowInfo(const std::string& info, bool endless) override;
    void UpdateCaption(const std::string& newCap) override;
    void ShowCandidates(const std::vector<std::string>& words, int marked) override;
    void SetTrayIcon(int mode) override;
    void SetModeTicks(int mode) override;
    void ShowErrorBox(const std::string& text) override;
    void ShowHelp(bool showSettings) override;
    void RequestExit() override;
    WindowId KeypadWindow() const override;

    // The window itself.
    void ShowWithoutFocus();
    void Hide();
    bool IsVisible() const;
    void ApplyOpacity(int level);
    int OpacityLevel() const { return opacity; }
    void SetTopMost(bool topmost);
    // Bottom-right corner of the work area of the primary screen.
    void Place();
    TrayIcon& Tray() { return *tray; }
    const std::string& ModeLine() const { return modeLine; }
    const std::string& InfoLine() const { return infoLine; }
    bool IsLit(int key) const;
    // The strip as drawn, and its band's height in pixels (0: left out).
    const std::vector<StripWord>& Strip() const { return strip; }
    int StripBand() const { return stripBand; }

    // What "Help Contents", F1 and the settings' Help button open.
    void SetHelpFile(std::wstring path) { helpFile = std::move(path); }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    void PaintStrip(HDC dc, const RECT& band);
    void ScaleTo(UINT dpi);
    void MakeFonts();
    void RefreshTip();

    Clock& clock;
    Handlers handlers;
    HWND window = nullptr;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<KeyPainter> painter;
    std::unique_ptr<Timer> clearInfo;
    std::unique_ptr<Timer> exitTimer;
    HFONT lineFont = nullptr;
    HFONT stripFont = nullptr;
    std::vector<StripWord> strip;
    int stripBand = 0;
    std::array<bool, 15> lit{};
    std::string modeLine = "Mode: ";
    std::string infoLine;
    std::wstring helpFile;
    double scale = 1.0;
    int opacity = kOpaque;
    UINT taskbarCreated = 0;
};

}  // namespace nq::win32
