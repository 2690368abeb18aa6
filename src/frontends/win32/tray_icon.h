#pragma once

#include "platform/win32/win32_api.h"

#include <array>
#include <string>

#include "shell/tray_menu.h"

namespace nq::win32 {

// The notification-area icon of the keypad window: the picture of the mode in force,
// the tip, and the tray menu built from the program's menu table.
class TrayIcon {
  public:
    // The message the shell sends the window for the icon's mouse events.
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    explicit TrayIcon(HWND window);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    bool Add();
    void Remove();
    // The picture of the mode and the tip; the icon shows them at once when it is up.
    void SetPicture(int mode);
    void SetTip(const std::string& tip);
    // The taskbar was made anew (Explorer restarted): the icon is added again.
    void Readd();
    HICON Picture(int mode) const;

    // Which mode item carries the tick.
    void SetTickedMode(int mode) { tickedMode = mode; }
    // Opens the menu at the mouse and waits for a choice; None when nothing was chosen.
    TrayCommand PopUpMenu();
    bool MenuOpen() const { return menuOpen; }

  private:
    NOTIFYICONDATAW Record(UINT flags) const;
    void Modify();

    HWND window;
    std::array<HICON, 5> pictures{};
    int mode = 4;
    std::wstring tip;
    bool shown = false;
    bool menuOpen = false;
    int tickedMode = -1;
};

}  // namespace nq::win32
