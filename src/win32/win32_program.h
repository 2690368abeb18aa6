#pragma once

#include <filesystem>
#include <string>

#include "core/core.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_clock.h"
#include "settings/settings.h"
#include "shell/program_front.h"
#include "shell/program_shell.h"
#include "win32/win32_keypad_window.h"

namespace nq::win32 {

// The program on Windows: the Win32 desktop, the keypad window with its tray, the
// core, and the program shell that holds the order and the rules. This class only
// draws what the shell asks and forwards the window's events.
class Win32Program : private ProgramFront {
  public:
    struct Files {
        ProgramFiles program;
        std::filesystem::path helpFile;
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
    bool ModalDialogOpen() const override { return false; }
    void ShowSettingsDialog() override;
    void CloseDialogs() override {}
    void ShowBox(BoxKind kind, const std::string& title, const std::string& text) override;
    void Finished() override;

    void OnClose(bool realExit);
    void OnTrayIcon(TrayIconEvent event);
    void OnTrayCommand(TrayCommand command);
    void SendFeedback();
    void ShowAbout();

    Settings settings;
    Win32Clock clock;
    Win32Backend backend;
    Win32KeypadWindow window;
    Core core;
    ProgramShell shell;
    bool realyExit = false;
};

}  // namespace nq::win32
