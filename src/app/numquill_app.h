#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "platform/clock.h"
#include "platform/desktop_backend.h"
#include "settings/settings.h"
#include "ui/box_presenter.h"
#include "ui/image_container.h"
#include "ui/keypad_form.h"
#include "ui/tray_actions.h"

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
};

// The running program: the keypad window with its tray, and the core. Load()
// brings everything up in order; the real exit ("Exit", F12) takes it down and
// then signals finished().
class NumquillApp : public QObject {
    Q_OBJECT
  public:
    explicit NumquillApp(const AppEnvironment& environment, QObject* parent = nullptr);
    ~NumquillApp() override;

    void Load();
    // "Main Window", and what a second copy of the program asks for.
    void ShowKeypadWindow();
    // The real exit, as "Exit" runs it.
    void Exit() { form.CloseForGood(); }
    bool HasEnded() const { return ended; }

    KeypadForm& Form() { return form; }
    Core& TheCore() { return core; }
    const ImageContainer& Images() const { return images; }

    Settings settings;

  signals:
    void finished();

  private:
    void RealExit();
    // Puts NumLock back as the program found it at startup.
    void RestoreNumLock();
    void OpenSettingsDialog();
    void ShowModeInForce();
    void LoadWindowClasses();
    // The dictionary and the prediction state.
    void OpenDictionary();
    void InitPrediction();
    void CloseDictionary();

    AppEnvironment env;
    ImageContainer images;
    KeypadForm form;
    Core core;
    bool ended = false;
    std::optional<bool> numLockAtStart;
    // Tells the user, after startup, what went wrong in it.
    void Notify(BoxPresenter::Kind kind, const std::string& message);
    std::unique_ptr<Timer> noticeTimer;
    std::vector<std::pair<BoxPresenter::Kind, QString>> notices;
};

}  // namespace nq
