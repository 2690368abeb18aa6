/*
 * Builds the whole program, runs its message loop and passes events between the windows and the
 * program shell. The callbacks given to the keypad window lead to OnClose, OnTrayIcon and
 * OnTrayCommand, which ask the shell first; the shell answers through the ProgramFront overrides.
 * Dialogs are made when first asked for and kept in unique_ptr fields. A dialog that closes is
 * flagged, and a zero-delay timer destroys it later, outside its own message. Load comes before
 * Run, and the loop ends once the shell has ended or WM_QUIT arrives.
 */
#include "frontends/win32/win32_program.h"

#include <shellapi.h>

#include "capture/type_mode.h"
#include "platform/win32/win32_text.h"
#include "shell/version.h"

namespace nq::win32 {

namespace {

// Windows picks the program by the address's scheme, so a web address opens in the default
// browser. The update check gets this function as its callback.
void OpenAddress(const std::string& address) {
    ShellExecuteW(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

// Fields are built in the order the header declares them, not in the order of this list. The
// window comes before the core, and the core before the shell, because each is handed to the next.
// The window's callbacks name the shell, which does not exist yet at that point, so they must not
// run before construction is over.
Win32Program::Win32Program(const Files& files)
    : files(files),
      window(clock, {[this](bool realExit) { OnClose(realExit); },
                     [this](TrayIconEvent event) { OnTrayIcon(event); },
                     [this](TrayCommand command) { OnTrayCommand(command); },
                     [this] { shell.ShowKeypadWindow(); },
                     [this] {
                         // The session ends: down now, whatever dialogs are open.
                         realyExit = true;
                         // Goes straight to the shell rather than through OnClose, whose request
                         // can end in hiding the window.
                         shell.RealExit();
                     }}),
      core(Platform{backend.Keys(), backend.Sink(), backend.ClipboardService(),
                    backend.DesktopService(), clock, window},
           settings),
      shell(core, settings, *this, clock, files.program),
      updates({NUMQUILL_UPDATE_CHECK_URL, NUMQUILL_WEB_SITE_URL, GetVer(), 10000}, boxes,
              &OpenAddress),
      startupCheck(clock.CreateTimer([this] { updates.CheckQuietly(); })),
      disposer(clock.CreateTimer([this] { DisposeClosedDialogs(); })) {
    window.SetHelpFile(files.helpFile.wstring());
    boxes.SetOwner(window.Handle());
    // Boxes that come up unasked wait for a pause in the user's typing.
    boxes.WatchTyping(
        clock, {[this] { return core.LastUserKeyMs(); }, [this] { return core.StillTyping(); }});
}

Win32Program::~Win32Program() {
    // The dialogs go before the dictionary and the settings they work on.
    wordsWindow.reset();
    // Being declared last, the dialogs would be destroyed first anyway; the explicit resets keep
    // that order if a field is moved.
    learnDialog.reset();
    settingsDialog.reset();
}

bool Win32Program::Load() {
    if (!window.Created()) {
        return false;
    }
    // Has to come before the two steps below: the autostart entry must win over the saved value,
    // and checkUpdates is read from the settings.
    shell.Load();
    // The box shows whether Windows starts the program: the installer may have made
    // the entry, or someone may have removed it, since the settings were saved.
    settings.startWithWindows = autostart.RunValue(SettingsForm::kAutostartName) ? 1 : 0;
    // Load does not wait for the check, it just arms the timer. CloseDialogs stops it, so a
    // shutdown within the 5000 ms drops the check.
    if (settings.checkUpdates != 0) {
        startupCheck->Start(kStartupCheckDelayMs);
    }
    return true;
}

// Asks the settings, learning and words dialogs in that order, and the first that takes the
// message ends the search. Visibility is tested because a dialog that was cancelled still exists,
// hidden.
bool Win32Program::HandleDialogKeys(MSG& message) {
    return (settingsDialog && settingsDialog->IsVisible() &&
            settingsDialog->Frame().HandleDialogKeys(message)) ||
           (learnDialog && learnDialog->IsVisible() &&
            learnDialog->Frame().HandleDialogKeys(message)) ||
           (wordsWindow && wordsWindow->IsVisible() &&
            wordsWindow->Frame().HandleDialogKeys(message));
}

int Win32Program::Run() {
    MSG message;
    // HasEnded is tested before GetMessageW, which would otherwise block waiting for a message
    // after the exit is done. GetMessageW gives 0 for WM_QUIT and -1 for an error, so "> 0" leaves
    // the loop on both.
    while (!shell.HasEnded() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!HandleDialogKeys(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A WM_QUIT from elsewhere (the system, a test) is a real exit too.
    if (!shell.HasEnded()) {
        realyExit = true;
        shell.RealExit();
    }
    return 0;
}

void Win32Program::StartKeypadWindow(bool minimized) {
    if (!minimized) {
        window.ShowWithoutFocus();
    }
    // From here a close of the window counts as a plain one again, until OnClose(true) or the
    // session's end sets the flag.
    realyExit = false;
}

void Win32Program::AddTrayIcon() {
    window.Tray().Add();
    // The tip is built from the mode line, set by the start mode just before.
    window.SetTrayIcon(core.Mode());
}

// OK and Cancel hide the dialog without destroying it, so the next request shows the same object
// with its controls as they were left. A new one, filled from the settings, is made after
// CloseSettings and the disposer have run.
void Win32Program::ShowSettingsDialog() {
    if (settingsDialog && settingsClosed) {
        return;  // closed a moment ago: it goes on the loop's next turn
    }
    if (!settingsDialog) {
        Win32SettingsDialog::Context context{
            {settings, files.program.settingsFile, autostart, Narrow(files.executable.wstring()),
             [this] { return core.Mode(); }, [this](int level) { window.ApplyOpacity(level); }},
            [this] {
                // If this throws, the prediction is not reset and the exception goes on to the
                // caller in the settings dialog.
                core.Words().RestoreDefaultPriorities();
                core.ResetPrediction();
            },
            [this](bool showSettings) { window.ShowHelp(showSettings); },
            [this] { ShowLearning(); },
            [this] { ShowWords(); },
            [this] { CloseSettings(); }};
        settingsDialog =
            std::make_unique<Win32SettingsDialog>(std::move(context), boxes, window.Handle());
    }
    settingsDialog->Show();
}

void Win32Program::ShowLearning() {
    // A request that comes between the close and the disposer's turn is dropped, since the object
    // is about to be destroyed.
    if (learnDialog && learnClosed) {
        return;
    }
    if (!learnDialog) {
        learnDialog = std::make_unique<Win32LearnDialog>(
            core.Words(), [this] { core.ResetPrediction(); }, boxes, window.Handle(),
            [this] {
                // The dialog's own code is still running when it calls this, so it cannot be
                // destroyed here.
                learnClosed = true;
                disposer->Start(0);
            });
    }
    learnDialog->Show();
}

void Win32Program::ShowWords() {
    if (wordsWindow && wordsClosed) {
        return;
    }
    if (!wordsWindow) {
        wordsWindow = std::make_unique<Win32WordsWindow>(
            core.Words(), [this] { core.ResetPrediction(); }, boxes, window.Handle(),
            [this] {
                wordsClosed = true;
                disposer->Start(0);
            });
    }
    wordsWindow->Show();
}

// Does not set learnClosed itself: the callback given in ShowLearning does, so a dialog with a run
// under way lives until it reports its close.
void Win32Program::CloseLearning() {
    if (learnDialog) {
        // A run under way notices at its next step, ends without writing, and closes.
        learnDialog->CloseForGood();
    }
}

void Win32Program::CloseSettings() {
    CloseLearning();
    if (settingsDialog) {
        settingsDialog->Hide();
        settingsClosed = true;
        disposer->Start(0);
    }
}

// One timer turn can serve several dialogs closed together, as each flag is tested by itself. The
// flag must be cleared with the reset: left set, it would have the next turn destroy a newly made
// dialog.
void Win32Program::DisposeClosedDialogs() {
    if (learnClosed) {
        learnDialog.reset();
        learnClosed = false;
    }
    if (wordsClosed) {
        wordsWindow.reset();
        wordsClosed = false;
    }
    if (settingsClosed) {
        settingsDialog.reset();
        settingsClosed = false;
    }
}

// Nothing is destroyed here. The windows hide and get flagged, and the objects go with the
// disposer's turn or, if the loop has ended, in the destructor.
void Win32Program::CloseDialogs() {
    startupCheck->Stop();
    CloseSettings();
    if (wordsWindow) {
        wordsWindow->Close();
    }
}

void Win32Program::ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                           BoxOrigin origin) {
    boxes.Show(kind, title, text, origin);
}

void Win32Program::Finished() {
    // Posts WM_QUIT, which also wakes a GetMessageW that is waiting.
    PostQuitMessage(0);
}

// The flag sticks: after one real exit request, a later OnClose(false) still passes true to the
// shell. When the shell answers false, the program goes on and the window is just hidden.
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

// The shell has the first say; the switch handles the commands it leaves to the Win32 front end.
// Picks from the tray menu and commands sent by the window both come through here.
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
            updates.CheckForUpdates();
            break;
        case TrayCommand::About:
            ShowAbout();
            break;
        case TrayCommand::Words:
            ShowWords();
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
    // ShellExecuteW returns a number dressed as a handle, and values above 32 mean success. With
    // no mail program set up it gives 31, for example, and the box shows the address to write to
    // by hand.
    if (result <= 32) {
        ShowBox(BoxKind::Plain, "Numquill",
                "Could not open a new email message window, please send your but/feedback "
                "to:\n" +
                    address + "\nThank You",
                BoxOrigin::Asked);
    }
}

void Win32Program::ShowAbout() {
    ShowBox(BoxKind::Plain, "Numquill",
            "Numquill " + GetVer() +
                "\nWords and their order from the SCOWL spelling lists and the SUBTLEX-US word "
                "frequencies.",
            BoxOrigin::Asked);
}

}  // namespace nq::win32
