// Numquill: type into any application with the numeric keypad, the way one types
// on a phone. main() answers the command line, makes sure one copy runs, and starts
// the program.
#include <unistd.h>
#include <QApplication>
#include <QSystemTrayIcon>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/qt/desktop_backend_factory.h"
#include "frontends/qt/dialog_actions.h"
#include "frontends/qt/learning_host.h"
#include "frontends/qt/numquill_app.h"
#include "frontends/qt/qt_box_presenter.h"
#include "frontends/qt/qt_clock.h"
#include "frontends/qt/qt_question_presenter.h"
#include "frontends/qt/quit_signals.h"
#include "frontends/qt/settings_dialog_context.h"
#include "frontends/qt/single_instance.h"
#include "frontends/qt/words_host.h"
#include "platform/xdg/xdg_autostart.h"
#include "platform/xdg/xdg_paths.h"
#include "platform/xdg/xdg_program_files.h"
#include "shell/command_runner.h"
#include "shell/instance_lock.h"
#include "shell/version.h"

namespace {

nq::CommandRunner TheCommandRunner() {
    const nq::ProgramFiles files = nq::XdgProgramFiles();
    return nq::CommandRunner({files.settingsFile, files.dictionaryFile, files.factoryDictionaryFile,
                              "They follow $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_STATE_HOME.",
                              "numquill", isatty(STDERR_FILENO) == 1, files.logFile});
}

std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

int Run(int argc, char* argv[]) {
    // Answered before Qt starts, so that they work without a display.
    const nq::CommandRunner commands = TheCommandRunner();
    if (const auto status = commands.Run(Arguments(argc, argv), std::cin, std::cout, std::cerr)) {
        return *status;
    }

    // Numquill types into X11 applications: without an X display it has nothing to
    // work on (and Qt could not start either).
    if (std::string why; !nq::DesktopAvailable(&why)) {
        std::cerr << "numquill: " << why << '\n';
        return 1;
    }
    // On a Wayland session with XWayland the keypad window is an X window too, so
    // that F1 over it and the focus are seen as for the applications it types into.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    QApplication app(argc, argv);  // takes Qt's own options out of argv
    if (const auto status = commands.RefuseLeftovers(Arguments(argc, argv), std::cerr)) {
        return *status;
    }
    QApplication::setApplicationName("numquill");
    QApplication::setQuitOnLastWindowClosed(false);

    // A second copy touches neither the settings, nor the dictionary, nor the tray.
    nq::SingleInstance instance;
    if (!nq::RunsAsOnlyCopy(instance)) {
        return 0;
    }

    nq::DesktopBackendChoice desktop = nq::CreateDesktopBackend();
    if (!desktop.limitation.empty()) {
        std::cerr << "numquill: " << desktop.limitation << '\n';
    }
    if (!desktop.backend) {
        return 1;
    }
    nq::QtClock clock;
    nq::QtBoxPresenter boxes;
    nq::QtQuestionPresenter questions;
    nq::DialogActions actions(boxes, questions, nq::DesktopUrlOpener());
    const nq::ProgramFiles files = nq::XdgProgramFiles();
    const std::filesystem::path settingsFile = files.settingsFile;
    nq::NumquillApp numquill({*desktop.backend, clock, boxes, actions, settingsFile,
                              files.dictionaryFile, files.factoryDictionaryFile,
                              files.windowClassesFile, QSystemTrayIcon::isSystemTrayAvailable(),
                              files.logFile});
    // Boxes that come up unasked wait for a pause in the user's typing.
    const nq::TypingWatch typing{[&numquill] { return numquill.TheCore().LastUserKeyMs(); },
                                 [&numquill] { return numquill.TheCore().StillTyping(); }};
    boxes.WatchTyping(clock, typing);
    questions.WatchTyping(clock, typing);
    nq::XdgAutostart autostart;
    nq::LearningHost learning(numquill, boxes, questions);
    nq::WordsHost words(numquill, boxes, &questions);
    actions.Attach(nq::MakeSettingsDialogContext(numquill, settingsFile, autostart,
                                                 nq::ExecutablePath().string(), &learning, &words));
    QObject::connect(&instance, &nq::SingleInstance::showRequested, &numquill,
                     &nq::NumquillApp::ShowKeypadWindow);
    QObject::connect(&numquill, &nq::NumquillApp::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    nq::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &nq::QuitSignals::quitRequested, &numquill,
                     &nq::NumquillApp::Exit);

    numquill.Load();
    if (std::getenv("NUMQUILL_REPORT_STARTUP") != nullptr) {
        // For the startup benchmark: the wall clock when the keys were taken.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::cerr << "numquill: started at " << now.tv_sec << '.' << std::setw(9)
                  << std::setfill('0') << now.tv_nsec << '\n';
    }
    actions.AfterStartup();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        return Run(argc, argv);
    } catch (const std::runtime_error& error) {
        // No home folder: nowhere to keep the user's files.
        std::cerr << "numquill: " << error.what() << '\n';
        return 1;
    }
}
