/*
 * Keeps the notification-area icon in step with the program and runs its menu. The constructor
 * draws one picture per mode, and Record builds the shell's record afresh from the window, mode
 * and tip. Changes are stored first and reach the shell only while the icon is up, so picture and
 * tip may be set before Add. PopUpMenu builds the menu from the table at each call and returns the
 * chosen command without carrying it out.
 */
#include "frontends/win32/tray_icon.h"

#include <shellapi.h>

#include <vector>

#include "frontends/win32/key_painter.h"
#include "platform/win32/win32_text.h"
#include "shell/mode_look.h"

namespace nq::win32 {

namespace {

// With the window handle this number names the icon to the shell, so adding, changing and deleting
// must all use it.
constexpr UINT kIconId = 1;

}  // namespace

TrayIcon::TrayIcon(HWND window) : window(window) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    // The index in pictures is the mode number, so FindModeLook must know modes 0 to 4.
    for (int m = 0; m < static_cast<int>(pictures.size()); ++m) {
        pictures[static_cast<std::size_t>(m)] =
            KeyPainter::MakeTrayIcon(*FindModeLook(m), size > 0 ? size : 16);
    }
}

TrayIcon::~TrayIcon() {
    // The icon leaves the shell before the pictures it shows are destroyed.
    Remove();
    for (HICON picture : pictures) {
        if (picture != nullptr) {
            DestroyIcon(picture);
        }
    }
}

HICON TrayIcon::Picture(int m) const {
    return m >= 0 && m < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(m)]
                                                           : nullptr;
}

NOTIFYICONDATAW TrayIcon::Record(UINT flags) const {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = kIconId;
    record.uFlags = flags;
    record.uCallbackMessage = kCallbackMessage;
    record.hIcon = Picture(mode);
    // Cuts a longer tip to the room in szTip, closing zero included.
    lstrcpynW(record.szTip, tip.c_str(), static_cast<int>(std::size(record.szTip)));
    record.uVersion = NOTIFYICON_VERSION_4;
    return record;
}

bool TrayIcon::Add() {
    // Under version 4 the shell shows the plain tip only when NIF_SHOWTIP asks for it, so Modify
    // repeats the flag.
    NOTIFYICONDATAW record = Record(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    shown = Shell_NotifyIconW(NIM_ADD, &record) != FALSE;
    if (shown) {
        Shell_NotifyIconW(NIM_SETVERSION, &record);
    }
    return shown;
}

void TrayIcon::Remove() {
    if (shown) {
        NOTIFYICONDATAW record = Record(0);
        Shell_NotifyIconW(NIM_DELETE, &record);
        shown = false;
    }
}

void TrayIcon::Readd() {
    // The new taskbar does not know the old icon, so there is nothing to delete first.
    shown = false;
    Add();
}

void TrayIcon::Modify() {
    if (shown) {
        NOTIFYICONDATAW record = Record(NIF_ICON | NIF_TIP | NIF_SHOWTIP);
        Shell_NotifyIconW(NIM_MODIFY, &record);
    }
}

void TrayIcon::SetPicture(int m) {
    if (Picture(m) != nullptr) {
        mode = m;
        Modify();
    }
}

void TrayIcon::SetTip(const std::string& text) {
    tip = Widen(text);
    Modify();
}

TrayCommand TrayIcon::PopUpMenu() {
    // TrackPopupMenu handles messages while it waits, so a second click on the icon can arrive
    // here.
    if (menuOpen) {
        return TrayCommand::None;
    }
    const auto entries = TrayMenuEntries();
    // The innermost open menu is last and the root first; the table must close each submenu it
    // opens.
    std::vector<HMENU> open{CreatePopupMenu()};
    HMENU root = open.front();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TrayMenuEntry& entry = entries[i];
        HMENU to = open.back();
        switch (entry.kind) {
            case TrayMenuEntry::Kind::Submenu: {
                HMENU sub = CreatePopupMenu();
                AppendMenuW(to, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                            Widen(entry.caption).c_str());
                open.push_back(sub);
                break;
            }
            case TrayMenuEntry::Kind::EndSubmenu:
                open.pop_back();
                break;
            case TrayMenuEntry::Kind::Separator:
                AppendMenuW(to, MF_SEPARATOR, 0, nullptr);
                break;
            case TrayMenuEntry::Kind::Item: {
                std::string caption = entry.caption;
                if (*entry.shortcut != '\0') {
                    caption += std::string("\t") + entry.shortcut;
                }
                const UINT flags =
                    MF_STRING | (IsTicked(entry.command, tickedMode) ? MF_CHECKED : MF_UNCHECKED);
                // Ids are the index plus one, since 0 means that nothing was chosen: entry 0 has
                // id 1.
                AppendMenuW(to, flags, i + 1, Widen(caption).c_str());
                break;
            }
        }
    }
    POINT at{};
    GetCursorPos(&at);
    // A pop-up menu only closes on a click elsewhere when its window is in front; the
    // window the user was typing in gets the front back when the menu closes, so that
    // the next pad keys type there (a command that opens a window of ours then takes it).
    const HWND typingIn = GetForegroundWindow();
    SetForegroundWindow(window);
    menuOpen = true;
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        root, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
    menuOpen = false;
    // An empty message after the menu closes lets the next one open and close properly.
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(root);  // destroys the submenus with it
    if (typingIn != nullptr && typingIn != window && IsWindow(typingIn) &&
        GetForegroundWindow() == window) {
        SetForegroundWindow(typingIn);
    }
    if (chosen == 0 || chosen > entries.size()) {
        return TrayCommand::None;
    }
    return entries[chosen - 1].command;
}

}  // namespace nq::win32
