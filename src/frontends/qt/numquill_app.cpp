/*
 * Joins the keypad window, its tray, the core and the dialog actions to the program shell. Signals
 * from the tray and the form come in as calls on the shell, the core or the actions. The shell
 * answers through the ProgramFront overrides, which show or hide the window and raise boxes. The
 * form's `exiting` signal reaches the shell as a close request.
 */
#include "frontends/qt/numquill_app.h"

#include <QApplication>

namespace nq {

namespace {

// The cast gives null when there is no application object or it is not a GUI one; the pictures are
// then made at scale 1.0.
qreal DevicePixelRatio() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr ? app->devicePixelRatio() : 1.0;
}

BoxPresenter::Kind ToQtKind(ProgramFront::BoxKind kind) {
    switch (kind) {
        case ProgramFront::BoxKind::Plain:
            return BoxPresenter::Kind::Plain;
        case ProgramFront::BoxKind::Information:
            return BoxPresenter::Kind::Information;
        case ProgramFront::BoxKind::Warning:
            return BoxPresenter::Kind::Warning;
        // Leaves the switch for the return below, which also answers a value outside the enum, so
        // an unknown kind shows as an error.
        case ProgramFront::BoxKind::Error:
            break;
    }
    return BoxPresenter::Kind::Error;
}

}  // namespace

// The order of the members counts: `settings` and `env` exist first, `images` goes into `form`,
// `form` into `core`, and `core` into `shell`; they are destroyed the other way round. `env` is a
// copy, but its backend, clock, boxes and actions are references, so those objects must outlive
// this one.
NumquillApp::NumquillApp(const AppEnvironment& environment, QObject* parent)
    : QObject(parent),
      env(environment),
      images(DevicePixelRatio()),
      form(env.clock, images, env.boxes),
      core(Platform{env.backend.Keys(), env.backend.Sink(), env.backend.ClipboardService(),
                    env.backend.DesktopService(), env.clock, form},
           settings),
      shell(core, settings, *this, env.clock,
            {env.settingsFile, env.dictionaryFile, env.factoryDictionaryFile, env.windowClassesFile,
             env.logFile}) {
    form.SetTrayAvailable(env.trayAvailable);
    SysTray& tray = form.Tray();
    connect(&tray, &SysTray::showWindowRequested, this,
            [this] { shell.RunTrayCommand(TrayCommand::ShowWindow); });
    connect(&tray, &SysTray::modeRequested, this, [this](int mode) { shell.RequestMode(mode); });
    connect(&tray, &SysTray::settingsRequested, this,
            [this] { shell.RunTrayCommand(TrayCommand::Settings); });
    connect(&tray, &SysTray::helpContentsRequested, this, [this] { env.actions.ShowHelp(false); });
    connect(&tray, &SysTray::feedbackRequested, this, [this] { env.actions.SendFeedback(); });
    connect(&tray, &SysTray::updatesRequested, this, [this] { env.actions.CheckForUpdates(); });
    connect(&tray, &SysTray::aboutRequested, this, [this] { env.actions.ShowAbout(); });
    connect(&tray, &SysTray::exitRequested, this, &NumquillApp::Exit);
    connect(&form, &KeypadForm::helpRequested, this,
            [this](bool showSettings) { env.actions.ShowHelp(showSettings); });
    connect(&form, &KeypadForm::exiting, this, [this] { shell.OnCloseRequested(true); });
    connect(&form, &KeypadForm::padKeyClicked, this, [this](int vk) { core.ClickPadKey(vk); });
    // However the application is asked to quit, the keyboard is left as it was found.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // When the quit itself follows from an exit already made, the shell has ended and Exit
        // must not run again.
        if (!shell.HasEnded()) {
            Exit();
        }
    });
}

NumquillApp::~NumquillApp() = default;

void NumquillApp::SetTopMost(bool topmost) {
    form.SetTopMost(topmost);
}

void NumquillApp::StartKeypadWindow(bool minimized) {
    if (!minimized) {
        form.show();
    } else if (env.trayAvailable) {
        // The tray's showWindowRequested brings the window back from here.
        form.hide();
    } else {
        form.showMinimized();  // without a tray the taskbar entry is the way back
    }
    form.realyExit = false;
}

// Only modal windows count; a dialog shown modeless does not make this true.
bool NumquillApp::ModalDialogOpen() const {
    return QApplication::activeModalWidget() != nullptr;
}

void NumquillApp::ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                          BoxOrigin origin) {
    // The presenter treats a box nobody asked for differently, so the origin chooses the call.
    if (origin == BoxOrigin::Unasked) {
        env.boxes.ShowUnasked(ToQtKind(kind), QString::fromStdString(title),
                              QString::fromStdString(text));
        return;
    }
    env.boxes.Show(ToQtKind(kind), QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace nq
