#include "app/numquill_app.h"

#include <QApplication>
#include <fstream>
#include <iostream>
#include <sstream>

#include "capture/type_mode.h"
#include "dictionary/dictionary_file.h"
#include "settings/settings_file.h"

namespace nq {

namespace {

constexpr const char* kCloseDialogsFirst =
    "Please close the all opened dialog boxs from Numquill before trying to open the Settings form";

qreal DevicePixelRatio() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr ? app->devicePixelRatio() : 1.0;
}

}  // namespace

NumquillApp::NumquillApp(const AppEnvironment& environment, QObject* parent)
    : QObject(parent),
      env(environment),
      images(DevicePixelRatio()),
      form(env.clock, images, env.boxes),
      core(Platform{env.backend.Keys(), env.backend.Sink(), env.backend.ClipboardService(),
                    env.backend.DesktopService(), env.clock, form},
           settings) {
    SysTray& tray = form.Tray();
    connect(&tray, &SysTray::showWindowRequested, this, &NumquillApp::ShowKeypadWindow);
    connect(&tray, &SysTray::modeRequested, this,
            [this](int mode) { core.modes.RequestMode(mode); });
    connect(&tray, &SysTray::settingsRequested, this, &NumquillApp::OpenSettingsDialog);
    connect(&tray, &SysTray::helpContentsRequested, this, [this] { env.actions.ShowHelp(false); });
    connect(&tray, &SysTray::feedbackRequested, this, [this] { env.actions.SendFeedback(); });
    connect(&tray, &SysTray::updatesRequested, this, [this] { env.actions.CheckForUpdates(); });
    connect(&tray, &SysTray::aboutRequested, this, [this] { env.actions.ShowAbout(); });
    connect(&tray, &SysTray::exitRequested, this, &NumquillApp::Exit);
    connect(&form, &KeypadForm::helpRequested, this,
            [this](bool showSettings) { env.actions.ShowHelp(showSettings); });
    connect(&form, &KeypadForm::exiting, this, &NumquillApp::RealExit);
    // However the application is asked to quit, the keyboard is left as it was found.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!ended) {
            Exit();
        }
    });
}

NumquillApp::~NumquillApp() {
    if (!ended) {
        core.hook.RemoveHook();
        RestoreNumLock();
    }
}

void NumquillApp::Load() {
    // Before anything can change it: the program leaves NumLock as it found it.
    numLockAtStart = core.numLock.IsNumLockOn();
    core.StartLayoutWatch();

    // Settings first: the opacity, the mode and the window's visibility read them.
    LoadSettings(settings, env.settingsFile);
    LoadWindowClasses();

    OpenDictionary();
    form.LoadKeyPictures();
    if (settings.alphaLevel != KeypadForm::kOpaque) {
        form.ApplyOpacity(settings.alphaLevel);  // clamped to the slider's range
    }
    form.SetTrayAvailable(env.trayAvailable);
    form.PlaceKeypadWindow();
    form.ShowInfo("", true);

    // The prediction state exists before the mode switch resets it.
    InitPrediction();
    core.modes.SetStartMode(settings.startMode);
    ShowModeInForce();

    // The tray icon comes after the mode has chosen its picture.
    if (env.trayAvailable) {
        form.Tray().AddTrayIcon(form.ModeLine());
    }
    if (settings.startMinimized != 0) {
        if (env.trayAvailable) {
            form.hide();
        } else {
            form.showMinimized();
        }
    } else {
        form.show();
    }
    form.SetTopMost(true);
    form.realyExit = false;
    if (!env.trayAvailable) {
        form.ShowInfo("No system tray found", true);
    }

    // The hook last, so that no key is taken before the tables exist.
    if (!core.hook.InstallHook(0)) {
        form.ShowInfo("Keys could not be captured", true);
        Notify(BoxPresenter::Kind::Error,
               "Another program holds the numeric keypad keys, so Numquill cannot take them. "
               "Close that program (or another copy of Numquill running on this display) and "
               "start Numquill again.");
    }
}

void NumquillApp::ShowModeInForce() {
    // A refused startup mode (a stored value that is no mode) leaves the mode in
    // force unshown: show it, so that the mode line, the ticks and the tray never
    // claim anything else.
    const int mode = core.modes.GetTypeMode();
    const QString name = QString::fromLatin1(TypeModeSwitch::ModeName(mode));
    if (form.ModeLine() == name) {
        return;
    }
    form.UpdateCaption(name.toStdString());
    form.SetModeTicks(mode);
    form.SetTrayIcon(mode);
}

void NumquillApp::ShowKeypadWindow() {
    if (!ended) {
        form.ShowKeypadWindow();
    }
}

void NumquillApp::OpenSettingsDialog() {
    if (QApplication::activeModalWidget() != nullptr) {
        env.boxes.Show(BoxPresenter::Kind::Plain, "Numquill", kCloseDialogsFirst);
        return;
    }
    env.actions.ShowSettings();
}

void NumquillApp::RealExit() {
    if (ended) {
        return;
    }
    ended = true;
    if (settings.saveLastMode == 1) {
        std::string error;
        if (!SaveSettings(settings, env.settingsFile, &error)) {
            const QString text = error.empty()
                                     ? QString("The settings could not be saved to %1.")
                                           .arg(QString::fromStdString(env.settingsFile.string()))
                                     : QString::fromStdString(error);
            std::cerr << "numquill: " << text.toStdString() << '\n';
            env.boxes.Show(BoxPresenter::Kind::Error, "Numquill", text);
        }
    }
    form.Tray().RemoveTrayIcon();
    env.actions.CloseDialogs();
    core.hook.RemoveHook();  // nothing when F12 removed it already
    RestoreNumLock();
    CloseDictionary();
    emit finished();
}

void NumquillApp::RestoreNumLock() {
    if (numLockAtStart && core.numLock.IsNumLockOn() != *numLockAtStart) {
        core.numLock.SetNumLockState(*numLockAtStart);
    }
}

void NumquillApp::LoadWindowClasses() {
    std::ifstream file(env.windowClassesFile, std::ios::binary);
    if (!file) {
        return;  // the user added none
    }
    std::ostringstream text;
    text << file.rdbuf();
    core.office.AddClasses(text.str());
}

void NumquillApp::OpenDictionary() {
    const DictionaryFile file(env.dictionaryFile, env.factoryDictionaryFile);
    const DictionaryFile::Outcome outcome = file.Open(core.dictionary);
    if (outcome.message.empty()) {
        return;
    }
    // Typing works with whatever could be opened.
    Notify(outcome.opened ? BoxPresenter::Kind::Warning : BoxPresenter::Kind::Error,
           outcome.message);
}

void NumquillApp::Notify(BoxPresenter::Kind kind, const std::string& message) {
    // Said once, in a box, when the window is up: the load goes on meanwhile.
    std::cerr << "numquill: " << message << '\n';
    notices.push_back({kind, QString::fromStdString(message)});
    if (!noticeTimer) {
        noticeTimer = env.clock.CreateTimer([this] {
            auto pending = std::move(notices);
            notices.clear();
            for (const auto& [kind, text] : pending) {
                if (!ended) {
                    env.boxes.Show(kind, "Numquill", text);
                }
            }
        });
    }
    noticeTimer->Start(0);
}

void NumquillApp::InitPrediction() {
    core.prediction.InitPrediction();
}

void NumquillApp::CloseDictionary() {
    core.dictionary.closeDictionary();
}

}  // namespace nq
