#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "frontends/qt/box_presenter.h"
#include "frontends/qt/image_container.h"
#include "frontends/qt/keypad_form.h"
#include "frontends/qt/tray_actions.h"
#include "platform/clock.h"
#include "platform/desktop_backend.h"
#include "settings/settings.h"
#include "shell/program_front.h"
#include "shell/program_shell.h"

namespace nq {

// What the program runs on: the desktop, the clock, the boxes, the dialogs and
// the user's files.
struct AppEnvironment {
    DesktopBackend& backend;
    Clock& clock;
    BoxPresenter& boxes;
    TrayActions& actions;
    std::filesystem::path settingsFile;
    std::filesystem::path dictionaryFile;
    // The dictionary the user's starts from, installed with the program.
    std::filesystem::path factoryDictionaryFile;
    // The user's own additions to the windows without clipboard extras (may be missing).
    std::filesystem::path windowClassesFile;
    bool trayAvailable = true;
    // The log file, beside the standard error; none: the standard error alone.
    std::filesystem::path logFile{};
};

// The running program on Qt: the keypad window with its tray, and the core. The
// program shell holds the order and the rules; this class draws them. Load() brings
// everything up in order; the real exit ("Exit", F12) takes it down and then signals
// finished().
class NumquillApp : public QObject, private ProgramFront {
    Q_OBJECT
  public:
    explicit NumquillApp(const AppEnvironment& environment, QObject* parent = nullptr);
    ~NumquillApp() override;

    void Load() { shell.Load(); }
    // "Main Window", and what a second copy of the program asks for.
    void ShowKeypadWindow() { shell.ShowKeypadWindow(); }
    // The real exit, as "Exit" runs it.
    void Exit() { form.CloseForGood(); }
    bool HasEnded() const { return shell.HasEnded(); }

    KeypadForm& Form() { return form; }
    Core& TheCore() { return core; }
    const ImageContainer& Images() const { return images; }

    Settings settings;

  signals:
    void finished();

  private:
    // What the program shell asks of the Qt front end.
    void LoadKeyPictures() override { form.LoadKeyPictures(); }
    void ApplyOpacity(int level) override { form.ApplyOpacity(level); }
    void PlaceKeypadWindow() override { form.PlaceKeypadWindow(); }
    void SetTopMost(bool topmost) override;
    void StartKeypadWindow(bool minimized) override;
    void RevealKeypadWindow() override { form.ShowKeypadWindow(); }
    bool TrayAvailable() const override { return env.trayAvailable; }
    void AddTrayIcon() override { form.Tray().AddTrayIcon(form.ModeLine()); }
    void RemoveTrayIcon() override { form.Tray().RemoveTrayIcon(); }
    bool ModalDialogOpen() const override;
    void ShowSettingsDialog() override { env.actions.ShowSettings(); }
    void CloseDialogs() override { env.actions.CloseDialogs(); }
    void ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                 BoxOrigin origin) override;
    void Finished() override { emit finished(); }

    AppEnvironment env;
    ImageContainer images;
    KeypadForm form;
    Core core;
    ProgramShell shell;
};

}  // namespace nq
