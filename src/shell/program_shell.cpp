#include "shell/program_shell.h"

#include "platform/log_sink.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "capture/type_mode.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_file.h"
#include "settings/settings_file.h"

namespace nq {

ProgramShell::ProgramShell(Core& core, Settings& settings, ProgramFront& front, Clock& clock,
                           ProgramFiles files)
    : core(core), settings(settings), front(front), clock(clock), files(std::move(files)) {}

ProgramShell::~ProgramShell() {
    if (!ended) {
        core.Stop();
        RestoreNumLock();
    }
}

void ProgramShell::Load() {
    if (!files.logFile.empty()) {
        LogToFile(files.logFile);
    }
    // Before anything can change it: the program leaves NumLock as it found it.
    numLockAtStart = core.NumLockOn();
    core.StartLayoutWatch();

    // Settings first: the opacity, the mode and the window's visibility read them.
    if (const std::string damaged = LoadSettings(settings, files.settingsFile); !damaged.empty()) {
        Notify(ProgramFront::BoxKind::Warning, damaged);
    }
    LoadWindowClasses();

    OpenDictionary();
    front.LoadKeyPictures();
    if (settings.alphaLevel != kOpaque) {
        front.ApplyOpacity(settings.alphaLevel);
    }
    front.PlaceKeypadWindow();
    // The information line starts empty, or saying which dictionary serves meanwhile.
    core.View().ShowInfo(dictionaryTimer && dictionaryTimer->IsActive() ? kFactoryMeanwhile : "",
                         true);

    core.StartMode(settings.startMode);
    ShowModeInForce();

    // The tray icon comes after the mode has chosen its picture.
    const bool tray = front.TrayAvailable();
    if (tray) {
        front.AddTrayIcon();
    }
    front.StartKeypadWindow(settings.startMinimized != 0);
    front.SetTopMost(true);
    if (!tray) {
        core.View().ShowInfo("No system tray found", true);
    }

    // The keys last, so that none is taken before the tables exist.
    if (!core.TakeKeys()) {
        core.View().ShowInfo("Keys could not be captured", true);
        Notify(ProgramFront::BoxKind::Error,
               "Another program holds the numeric keypad keys, so Numquill cannot take them. "
               "Close that program (or another copy of Numquill running on this display) and "
               "start Numquill again.");
    }
}

void ProgramShell::ShowModeInForce() {
    // A stored start mode that is no mode is refused and leaves the mode in force
    // unshown: show it, so that the mode line, the ticks and the tray never claim
    // anything else.
    if (settings.startMode >= 0 && settings.startMode < TypeModeSwitch::kModeCount) {
        return;
    }
    const int mode = core.Mode();
    KeypadView& view = core.View();
    view.UpdateCaption(TypeModeSwitch::ModeName(mode));
    view.SetModeTicks(mode);
    view.SetTrayIcon(mode);
}

void ProgramShell::RealExit() {
    if (ended) {
        return;
    }
    ended = true;
    if (settings.saveLastMode == 1) {
        std::string error;
        if (!SaveSettings(settings, files.settingsFile, &error)) {
            const std::string text = error.empty() ? "The settings could not be saved to " +
                                                         files.settingsFile.string() + "."
                                                   : error;
            std::cerr << "numquill: " << text << '\n';
            front.ShowBox(ProgramFront::BoxKind::Error, "Numquill", text, BoxOrigin::Asked);
        }
    }
    front.RemoveTrayIcon();
    front.CloseDialogs();
    core.Stop();  // nothing when F12 gave the keys back already
    RestoreNumLock();
    core.Words().closeDictionary();
    front.Finished();
}

bool ProgramShell::OnCloseRequested(bool realExit) {
    if (realExit) {
        RealExit();
        return true;
    }
    // Whatever asked for the close, the program goes on running in the tray.
    return false;
}

void ProgramShell::ShowKeypadWindow() {
    if (!ended) {
        front.RevealKeypadWindow();
    }
}

void ProgramShell::OpenSettings() {
    if (front.ModalDialogOpen()) {
        front.ShowBox(ProgramFront::BoxKind::Plain, "Numquill", kCloseDialogsFirst,
                      BoxOrigin::Asked);
        return;
    }
    front.ShowSettingsDialog();
}

void ProgramShell::RequestMode(int mode) {
    core.SetMode(mode);
}

bool ProgramShell::RunTrayCommand(TrayCommand command) {
    if (const int mode = ModeOfCommand(command); mode >= 0) {
        RequestMode(mode);
        return true;
    }
    switch (command) {
        case TrayCommand::ShowWindow:
            ShowKeypadWindow();
            return true;
        case TrayCommand::Settings:
            OpenSettings();
            return true;
        default:
            return false;
    }
}

void ProgramShell::RestoreNumLock() {
    if (numLockAtStart && core.NumLockOn() != *numLockAtStart) {
        core.SetNumLock(*numLockAtStart);
    }
}

void ProgramShell::LoadWindowClasses() {
    std::ifstream file(files.windowClassesFile, std::ios::binary);
    if (!file) {
        return;  // the user added none
    }
    std::ostringstream text;
    text << file.rdbuf();
    core.AddOfficeWindows(text.str());
}

void ProgramShell::OpenDictionary() {
    const DictionaryFile file(files.dictionaryFile, files.factoryDictionaryFile);
    DictionaryFile::Outcome outcome = file.Open(core.Words());
    // Held by another program: a moment's wait often sees it free.
    for (int step = 0; step < kDictionaryWaitSteps && outcome.busy && !OnUserDictionary(); ++step) {
        clock.WaitFor(kDictionaryWaitStepMs);
        outcome = file.Open(core.Words());
    }
    if (outcome.busy && !OnUserDictionary() && outcome.opened) {
        // Never a session on the factory dictionary without saying so, nor for good.
        std::cerr << "numquill: " << outcome.message << '\n';
        if (!dictionaryTimer) {
            dictionaryTimer = clock.CreateTimer([this] { RetryUserDictionary(); });
        }
        dictionaryTimer->Start(kDictionaryRetryMs);
        return;
    }
    if (outcome.message.empty()) {
        return;
    }
    // Typing works with whatever could be opened.
    Notify(outcome.opened ? ProgramFront::BoxKind::Warning : ProgramFront::BoxKind::Error,
           outcome.message);
}

bool ProgramShell::OnUserDictionary() const {
    return core.Words().IsOpen() && core.Words().File() == files.dictionaryFile;
}

void ProgramShell::RetryUserDictionary() {
    if (ended || OnUserDictionary()) {
        return;
    }
    {
        // A look that waits for nothing: the keys go on meanwhile.
        Dictionary probe;
        probe.SetBusyTimeout(0);
        try {
            probe.openDictionary(files.dictionaryFile, Dictionary::Access::kReadOnly);
        } catch (const DictionaryError&) {
            dictionaryTimer->Start(kDictionaryRetryMs);
            return;
        }
    }
    const DictionaryFile file(files.dictionaryFile, files.factoryDictionaryFile);
    const DictionaryFile::Outcome outcome = file.Open(core.Words());
    core.ResetPrediction();  // the word under way was read from the other dictionary
    if (outcome.busy && !OnUserDictionary()) {
        dictionaryTimer->Start(kDictionaryRetryMs);
        return;
    }
    core.View().ShowInfo(OnUserDictionary() ? kUserDictionaryBack : "", false);
    if (!outcome.message.empty() && !outcome.busy) {
        Notify(outcome.opened ? ProgramFront::BoxKind::Warning : ProgramFront::BoxKind::Error,
               outcome.message);
    }
}

void ProgramShell::Notify(ProgramFront::BoxKind kind, const std::string& message) {
    // Said once, in a box, when the window is up: the load goes on meanwhile.
    std::cerr << "numquill: " << message << '\n';
    notices.emplace_back(kind, message);
    if (!noticeTimer) {
        noticeTimer = clock.CreateTimer([this] {
            auto pending = std::move(notices);
            notices.clear();
            for (const auto& [kind, text] : pending) {
                if (!ended) {
                    front.ShowBox(kind, "Numquill", text, BoxOrigin::Unasked);
                }
            }
        });
    }
    noticeTimer->Start(0);
}

}  // namespace nq
