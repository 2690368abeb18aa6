/*
 * Joins the keypad window, its tray icon, the core and the program shell, and runs the message
 * loop between them. Window and tray events arrive as callbacks and end in OnClose or
 * OnTrayCommand, where the shell is asked first; the shell answers back through the ProgramFront
 * methods. Load comes before Run, since Run only pumps messages for a shell that is already
 * loaded. The flag realyExit is shared by the ways out: an exit sets it and StartKeypadWindow
 * clears it.
 */
#include "win32/win32_program.h"

#include <shellapi.h>

#include <iostream>

#include "capture/type_mode.h"
#include "platform/win32/win32_text.h"
#include "shell/version.h"

namespace nq::win32 {

namespace {

// Error leaves the switch by break, so a value outside the named kinds gets the error icon too.
// Plain gives 0, which adds nothing to MB_OK in ShowBox.
UINT BoxIcon(ProgramFront::BoxKind kind) {
    switch (kind) {
        case ProgramFront::BoxKind::Plain:
            return 0;
        case ProgramFront::BoxKind::Information:
            return MB_ICONINFORMATION;
        case ProgramFront::BoxKind::Warning:
            return MB_ICONWARNING;
        case ProgramFront::BoxKind::Error:
            break;
    }
    return MB_ICONERROR;
}

}  // namespace

// Members are built in the order of the class, not of this list: window needs clock, core needs
// backend and window, and shell needs core. The callbacks reach shell through this although it is
// built after window, so they may run only once construction is over.
Win32Program::Win32Program(const Files& files)
    : window(clock, {[this](bool realExit) { OnClose(realExit); },
                     [this](TrayIconEvent event) { OnTrayIcon(event); },
                     [this](TrayCommand command) { OnTrayCommand(command); },
                     [this] { shell.ShowKeypadWindow(); },
                     [this] {
                         // The session ends: down now, whatever dialogs are open.
                         realyExit = true;
                         shell.RealExit();
                     }}),
      core(Platform{backend.Keys(), backend.Sink(), backend.ClipboardService(),
                    backend.DesktopService(), clock, window},
           settings),
      shell(core, settings, *this, clock, files.program) {
    window.SetHelpFile(files.helpFile.wstring());
}

Win32Program::~Win32Program() = default;

// The shell is loaded only when there is a window for it to work on.
bool Win32Program::Load() {
    if (!window.Created()) {
        return false;
    }
    shell.Load();
    return true;
}

int Win32Program::Run() {
    MSG message;
    // HasEnded is asked before each wait, so an exit made while a message was dispatched ends the
    // loop without waiting for another. GetMessageW gives 0 for WM_QUIT and -1 for an error; both
    // stop the loop.
    while (!shell.HasEnded() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A WM_QUIT from elsewhere (the system, a test) is a real exit too.
    if (!shell.HasEnded()) {
        realyExit = true;
        shell.RealExit();
    }
    return 0;
}

// A minimized start leaves the window as it is. Clearing the flag lets the next plain close be
// judged afresh.
void Win32Program::StartKeypadWindow(bool minimized) {
    if (!minimized) {
        window.ShowWithoutFocus();
    }
    realyExit = false;
}

void Win32Program::AddTrayIcon() {
    window.Tray().Add();
    // The tip is built from the mode line, set by the start mode just before.
    window.SetTrayIcon(core.Mode());
}

void Win32Program::ShowSettingsDialog() {
    ShowBox(BoxKind::Information, "Numquill",
            "The settings dialog is not part of the Windows version yet.");
}

void Win32Program::ShowBox(BoxKind kind, const std::string& title, const std::string& text) {
    // The call returns only after the user answers. Meanwhile the box runs a message loop of its
    // own, so the window's callbacks can still arrive.
    MessageBoxW(window.Handle(), Widen(text).c_str(), Widen(title).c_str(), MB_OK | BoxIcon(kind));
}

// This only queues WM_QUIT for the calling thread and returns at once, so it must run on the
// thread that is in Run.
void Win32Program::Finished() {
    PostQuitMessage(0);
}

// The flag sticks: after one call with true, a later close with false still passes true to the
// shell. When the shell answers false, the window is just hidden.
void Win32Program::OnClose(bool realExit) {
    if (realExit) {
        realyExit = true;
    }
    if (!shell.OnCloseRequested(realyExit)) {
        window.Hide();
    }
}

void Win32Program::OnTrayIcon(TrayIconEvent event) {
    switch (OnTrayIconEvent(event, window.Tray().MenuOpen())) {
        case TrayIconAction::NextMode:
            shell.RequestMode(kNextMode);
            break;
        case TrayIconAction::OpenMenu:
            OnTrayCommand(window.Tray().PopUpMenu());
            break;
        case TrayIconAction::None:
            break;
    }
}

// The shell has the first say; only a command it answers with false comes to the switch.
void Win32Program::OnTrayCommand(TrayCommand command) {
    if (shell.RunTrayCommand(command)) {
        return;
    }
    switch (command) {
        case TrayCommand::HelpContents:
            window.ShowHelp(false);
            break;
        case TrayCommand::Feedback:
            SendFeedback();
            break;
        case TrayCommand::CheckForUpdates:
            ShowBox(BoxKind::Information, "Numquill Update",
                    "The update check is not part of the Windows version yet.");
            break;
        case TrayCommand::About:
            ShowAbout();
            break;
        case TrayCommand::Words:
            ShowBox(BoxKind::Information, "Numquill",
                    "The Words window is not part of the Windows version yet.");
            break;
        case TrayCommand::Exit:
            OnClose(true);
            break;
        default:
            break;
    }
}

void Win32Program::SendFeedback() {
    const std::string address = NUMQUILL_FEEDBACK_ADDRESS;
    const std::wstring mail = Widen("mailto:" + address + "?subject=Numquill%20bug/feedback");
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32; its handle type is only a wrapper for
    // that number.
    if (result <= 32) {
        ShowBox(BoxKind::Plain, "Numquill",
                "Could not open a new email message window, please send your but/feedback "
                "to:\r\n" +
                    address + "\r\nThank You");
    }
}

void Win32Program::ShowAbout() {
    ShowBox(
        BoxKind::Plain, "Numquill",
        "Numquill " + GetVer() + "\r\nType with the numeric keypad the way you type on a phone.");
}

}  // namespace nq::win32
