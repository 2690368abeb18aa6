#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "platform/clock.h"
#include "platform/program_files.h"
#include "settings/settings.h"
#include "shell/program_front.h"
#include "shell/tray_menu.h"

namespace nq {

// The running program apart from its toolkit: the startup order, the real exit, and
// what the tray menu's items and the window's close box do. Both front ends drive
// one of these.
class ProgramShell {
  public:
    static constexpr int kOpaque = 255;
    // A dictionary held by another program at start: how long startup waits for it, in
    // steps, and how often it is tried again afterwards.
    static constexpr int kDictionaryWaitSteps = 4;
    static constexpr int kDictionaryWaitStepMs = 250;
    static constexpr int kDictionaryRetryMs = 1000;
    static constexpr const char* kFactoryMeanwhile =
        "Your dictionary is in use by another program: the factory dictionary is used until "
        "it is free.";
    static constexpr const char* kUserDictionaryBack = "Your dictionary is open again.";
    static constexpr const char* kCloseDialogsFirst =
        "Please close the all opened dialog boxs from Numquill before trying to open the "
        "Settings form";

    ProgramShell(Core& core, Settings& settings, ProgramFront& front, Clock& clock,
                 ProgramFiles files);
    ProgramShell(const ProgramShell&) = delete;
    ProgramShell& operator=(const ProgramShell&) = delete;
    // A program torn down without its real exit still leaves the keyboard as it found it.
    ~ProgramShell();

    // Brings the program up in order: settings, dictionary, pictures, opacity and
    // place, prediction, the start mode, the tray, the window, topmost, the keys last.
    void Load();
    // Settings saved when "Save last used mode" is on, tray icon removed, dialogs
    // closed, keys let go, NumLock as it was found, dictionary closed; then Finished.
    // Runs once, however many ways ask for it.
    void RealExit();
    bool HasEnded() const { return ended; }

    // What a close of the keypad window does: nothing but hide it, unless it is the
    // real exit. True when the window is to close for good.
    bool OnCloseRequested(bool realExit);

    // "Main Window", and what a second copy of the program asks for.
    void ShowKeypadWindow();
    // "Settings": a modal box of the program open first keeps the dialog shut.
    void OpenSettings();
    // A mode item of the menu, or a click on the icon (kNextMode).
    void RequestMode(int mode);
    // Runs the menu's own items (modes, Main Window, Settings); false for the ones the
    // front end opens itself (help, feedback, update check, About, Words, Exit).
    bool RunTrayCommand(TrayCommand command);

  private:
    void LoadWindowClasses();
    void OpenDictionary();
    // The user's dictionary, held by another program at start (an import, a learning run),
    // is tried again in the background until it opens; the factory dictionary serves
    // meanwhile, as the information line says.
    void RetryUserDictionary();
    bool OnUserDictionary() const;
    void ShowModeInForce();
    void RestoreNumLock();
    // Tells the user, after startup, what went wrong in it.
    void Notify(ProgramFront::BoxKind kind, const std::string& message);

    Core& core;
    Settings& settings;
    ProgramFront& front;
    Clock& clock;
    ProgramFiles files;
    bool ended = false;
    std::optional<bool> numLockAtStart;
    std::unique_ptr<Timer> noticeTimer;
    std::unique_ptr<Timer> dictionaryTimer;
    std::vector<std::pair<ProgramFront::BoxKind, std::string>> notices;
};

}  // namespace nq
