#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "settings/settings.h"
#include "shell/box_rules.h"

namespace nq {

// What the settings dialog's controls hold: the slider, the ticked mode button and
// the seven check boxes (0 or 1).
struct SettingsControls {
    int slider = 255;
    int tickedMode = -1;  // -1: no mode button ticked
    int checkUpdates = 0;
    int startMinimized = 0;
    int startWithWindows = 0;
    int fastDelete = 0;
    int autoAdd = 0;
    int saveLastMode = 0;
    int useWordBefore = 0;

    bool operator==(const SettingsControls&) const = default;
};

// The settings dialog's rules, apart from drawing it: what the controls show for the
// settings in force, when the mode buttons are greyed, the opacity preview, and what
// OK applies, writes and reports. Cancel applies nothing and only hides the dialog.
class SettingsForm {
  public:
    static constexpr int kMinAlpha = 140;
    static constexpr int kMaxAlpha = 255;
    static constexpr int kAlphaStep = 5;
    static constexpr int kModeCount = 5;
    static constexpr const char* kAutostartName = "Numquill";
    static constexpr const char* kUseWordBeforeCaption = "Use the word before to order suggestions";

    struct Services {
        Settings& settings;
        std::filesystem::path settingsFile;
        Autostart& autostart;
        // The absolute path of the program, which the autostart entry starts.
        std::string programPath;
        // The typing mode in force.
        std::function<int()> modeInForce;
        // The keypad window's opacity, previewed while the slider moves.
        std::function<void(int)> changeOpacity;
    };

    struct Outcome {
        bool hide = false;                // the dialog's work is done
        std::vector<std::string> errors;  // sentences for the user, one box each
    };

    explicit SettingsForm(Services services);

    // The controls for the settings in force. The file may hold any opacity level:
    // the slider shows the nearest it offers.
    static SettingsControls ControlsFor(const Settings& settings);
    // With "or Save last used mode" ticked the mode buttons are greyed.
    static bool ModeButtonsEnabled(const SettingsControls& controls) {
        return controls.saveLastMode == 0;
    }

    // The slider moved: the keypad window shows the level at once, except while the
    // dialog is being filled (onLoad).
    void SliderMoved(int value, bool onLoad);

    // Copies the controls into the settings, and writes or removes the autostart entry
    // when its box changed. When the entry could not be changed the setting keeps its
    // old value and an error says so.
    Outcome Apply(const SettingsControls& controls);
    // OK: Apply, then the settings file is written; the dialog hides when both worked.
    Outcome Ok(const SettingsControls& controls);

    // The buttons beside the settings: "Set to default", "Teach Numquill your words" and
    // "Words".
    enum class Extra { SetToDefault, Teach, Words };
    struct ExtraActions {
        // Every word's priority back to its factory value and the prediction on a new
        // word; throws std::exception with a sentence for the user when it fails.
        std::function<void()> restoreDefaultPriorities;
        std::function<void()> showLearning;
        std::function<void()> showWords;
    };
    // What pressing one asks of the dialog.
    struct ExtraFront {
        // A question the user's click raised; what Yes does decides the default button.
        std::function<bool(const std::string& title, const std::string& question, YesEffect yes)>
            askYesNo;
        // A box: an error, or information.
        std::function<void(bool error, const std::string& text)> show;
        // The wait cursor on or off.
        std::function<void(bool busy)> busy;
    };
    // A press of one of them: "Set to default" asks first and says when it failed; an
    // action this build lacks says so.
    static void PressExtra(Extra extra, const ExtraActions& actions, const ExtraFront& front);

  private:
    Services services;
};

}  // namespace nq
