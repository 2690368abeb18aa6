#pragma once

#include "support/temp_dictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/numquill_app.h"
#include "frontends/qt/tray_actions.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop_backend.h"

namespace nq::test {

// Boxes the program would have shown, without a nested loop waiting for a click.
class RecordingBoxes : public BoxPresenter {
  public:
    struct Box {
        Kind kind;
        QString title;
        QString text;
    };
    void Show(Kind kind, const QString& title, const QString& text) override {
        shown.push_back({kind, title, text});
    }
    std::vector<Box> shown;
};

class RecordingActions : public TrayActions {
  public:
    void ShowSettings() override { ++settings; }
    void ShowHelp(bool showSettings) override { help.push_back(showSettings); }
    void SendFeedback() override { ++feedback; }
    void CheckForUpdates() override { ++updates; }
    void ShowAbout() override { ++about; }
    void CloseDialogs() override { ++closed; }

    int settings = 0;
    std::vector<bool> help;
    int feedback = 0;
    int updates = 0;
    int about = 0;
    int closed = 0;
};

// Lets the Qt event loop run until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The whole program on the simulated desktop and a virtual clock, its files in a
// folder of its own.
class AppFixture {
  public:
    explicit AppFixture(bool trayAvailable = true) : trayAvailable(trayAvailable) {}

    std::filesystem::path SettingsFile() const {
        return std::filesystem::path(folder.path().toStdString()) / "config" / "me.dat";
    }

    // Starts the program; its settings file defaults to the fixture's folder.
    NumquillApp& Start() { return Start(SettingsFile()); }
    NumquillApp& Start(const std::filesystem::path& settingsFile) {
        app = std::make_unique<NumquillApp>(
            AppEnvironment{backend, clock, boxes, actions, settingsFile,
                           std::filesystem::path(folder.path().toStdString()) / "data" / "dic.dat",
                           test::FactoryDictionary(),
                           std::filesystem::path(folder.path().toStdString()) / "config" /
                               "clipboard-free-windows.txt",
                           trayAvailable});
        QObject::connect(app.get(), &NumquillApp::finished, [this] { ++finished; });
        app->Load();
        return *app;
    }

    sim::SimDesktop& Desktop() { return backend.Sim(); }

    QTemporaryDir folder;
    sim::SimClock clock;
    sim::SimDesktopBackend backend{clock};
    RecordingBoxes boxes;
    RecordingActions actions;
    bool trayAvailable;
    int finished = 0;
    std::unique_ptr<NumquillApp> app;
};

}  // namespace nq::test
