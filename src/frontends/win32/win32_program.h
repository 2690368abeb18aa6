#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/core.h"
#include "frontends/win32/system_message_boxes.h"
#include "frontends/win32/update_check.h"
#include "frontends/win32/win32_keypad_window.h"
#include "frontends/win32/win32_learn_dialog.h"
#include "frontends/win32/win32_settings_dialog.h"
#include "frontends/win32/win32_words_window.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_clock.h"
#include "settings/settings.h"
#include "shell/program_front.h"
#include "shell/program_shell.h"

namespace nq::win32 {

// The program on Windows: the Win32 desktop, the keypad window with its tray, the
// dialogs, the core, and the program shell that holds the order and the rules. This
// class only draws what the shell asks and forwards the windows' events.
class Win32Program : private ProgramFront {
  public:
    // Waits this long after startup before the check that "Check for updates on
    // startup" asks for, so that the desktop and the network have settled.
    static constexpr int kStartupCheckDelayMs = 5000;

    struct Files {
        ProgramFiles program;
        std::filesystem::path helpFile;
        // The program itself, which "Start with Windows" starts.
        std::filesystem::path executable;
    };

    explicit Win32Program(const Files& files);
    ~Win32Program() override;
    Win32Program(const Win32Program&) = delete;
    Win32Program& operator=(const Win32Program&) = delete;

    // False when the keypad window could not be made.
    bool Load();
    // Runs the message loop until the real exit; the program's exit status.
    int Run();

    HWND Window() const { return window.Handle(); }
    Core& TheCore() { return core; }

  private:
    // What the program shell asks of the Win32 front end.
    void LoadKeyPictures() override {}
    void ApplyOpacity(int level) override { window.ApplyOpacity(level); }
    void PlaceKeypadWindow() override { window.Place(); }
    void SetTopMost(bool topmost) override { window.SetTopMost(topmost); }
    void StartKeypadWindow(bool minimized) override;
    void RevealKeypadWindow() override { window.ShowWithoutFocus(); }
    bool TrayAvailable() const override { return true; }
    void AddTrayIcon() override;
    void RemoveTrayIcon() override { window.Tray().Remove(); }
    bool ModalDialogOpen() const override { return boxes.AnyOpen(); }
    void ShowSettingsDialog() override;
    void CloseDialogs() override;
    void ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                 BoxOrigin origin) override;
    void Finished() override;

    void OnClose(bool realExit);
    void OnTrayIcon(TrayIconEvent event);
    void OnTrayCommand(TrayCommand command);
    void SendFeedback();
    void ShowAbout();
    void ShowLearning();
    void ShowWords();
    void CloseLearning();
    void CloseSettings();
    // Dialogs closed from their own messages go on the loop's next turn.
    void DisposeClosedDialogs();
    bool HandleDialogKeys(MSG& message);

    Settings settings;
    Files files;
    Win32Clock clock;
    Win32Backend backend;
    Win32KeypadWindow window;
    Core core;
    ProgramShell shell;
    SystemMessageBoxes boxes;
    Win32Autostart autostart;
    UpdateCheck updates;
    std::unique_ptr<Timer> startupCheck;
    std::unique_ptr<Timer> disposer;
    std::unique_ptr<Win32SettingsDialog> settingsDialog;
    std::unique_ptr<Win32LearnDialog> learnDialog;
    std::unique_ptr<Win32WordsWindow> wordsWindow;
    bool settingsClosed = false;
    bool learnClosed = false;
    bool wordsClosed = false;
    bool realyExit = false;
};

}  // namespace nq::win32
