/*
 * Converts between the stored settings and the values the dialog's controls show, and carries out
 * presses of the extra buttons. ControlsFor fills the controls from a Settings object; Apply takes
 * them back into the one that Services refers to and brings the autostart entry in line; Ok runs
 * Apply first and then writes that same object to the settings file. PressExtra stands apart from
 * this path: it is static, touches no settings and works only through the callbacks it is given.
 */
#include "shell/settings_form.h"

#include <algorithm>
#include <utility>

#include "settings/settings_file.h"

namespace nq {

// Teach and Words finish inside the switch; only SetToDefault breaks out of it to the code below.
// An action left empty brings an information box instead of a call, since calling an empty
// std::function throws. The ExtraFront callbacks are called without such a test, so the caller
// must set them.
void SettingsForm::PressExtra(Extra extra, const ExtraActions& actions, const ExtraFront& front) {
    const auto notInThisBuild = [&](const std::string& what) {
        front.show(false, what + " is not part of this build yet.");
    };
    switch (extra) {
        case Extra::Teach:
            if (actions.showLearning) {
                actions.showLearning();
            } else {
                notInThisBuild("Teaching Numquill your words");
            }
            return;
        case Extra::Words:
            if (actions.showWords) {
                actions.showWords();
            } else {
                notInThisBuild("The Words window");
            }
            return;
        case Extra::SetToDefault:
            break;
    }
    if (!actions.restoreDefaultPriorities) {
        notInThisBuild("Restoring the default priorities");
        return;
    }
    if (!front.askYesNo("Set default priorities",
                        "Are you sure you want to resore the default priority database ?",
                        YesEffect::Destructive)) {
        return;
    }
    // The exception is caught here so that the wait cursor is switched off on failure too, and
    // before the error box opens.
    std::string failure;
    front.busy(true);
    try {
        actions.restoreDefaultPriorities();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    front.busy(false);
    if (!failure.empty()) {
        front.show(true, "The default priorities could not be restored. " + failure);
    }
}

SettingsForm::SettingsForm(Services services) : services(std::move(services)) {}

SettingsControls SettingsForm::ControlsFor(const Settings& settings) {
    SettingsControls controls;
    // A stored level of 100 shows as 140 and one of 300 as 255; the setting itself changes only
    // when Apply copies the slider back.
    controls.slider = std::clamp(settings.alphaLevel, kMinAlpha, kMaxAlpha);
    // Modes 0 to 4 tick their button; a value such as 5 gives -1, which leaves them all unticked.
    controls.tickedMode =
        settings.startMode >= 0 && settings.startMode < kModeCount ? settings.startMode : -1;
    controls.checkUpdates = settings.checkUpdates != 0 ? 1 : 0;
    controls.startMinimized = settings.startMinimized != 0 ? 1 : 0;
    controls.startWithWindows = settings.startWithWindows != 0 ? 1 : 0;
    controls.fastDelete = settings.fastDelete != 0 ? 1 : 0;
    controls.autoAdd = settings.autoAdd != 0 ? 1 : 0;
    controls.saveLastMode = settings.saveLastMode != 0 ? 1 : 0;
    controls.useWordBefore = settings.useWordBefore != 0 ? 1 : 0;
    return controls;
}

void SettingsForm::SliderMoved(int value, bool onLoad) {
    if (!onLoad && services.changeOpacity) {
        services.changeOpacity(value);
    }
}

SettingsForm::Outcome SettingsForm::Apply(const SettingsControls& controls) {
    Settings& settings = services.settings;
    Outcome outcome{true, {}};
    settings.alphaLevel = controls.slider;
    if (controls.saveLastMode != 0) {
        // The mode in force is what the file keeps from now on; the greyed buttons
        // would only hold it until the next change of mode.
        if (services.modeInForce) {
            // Without a modeInForce callback the start mode keeps its old value.
            settings.startMode = services.modeInForce();
        }
    } else if (controls.tickedMode >= 0 && controls.tickedMode < kModeCount) {
        settings.startMode = controls.tickedMode;
    }
    settings.checkUpdates = controls.checkUpdates;
    settings.startMinimized = controls.startMinimized;

    // The autostart entry is touched only on a difference: 1 against a stored 0 adds it, 0 against
    // a stored 1 removes it. The setting follows only on success, so after a failure the
    // difference remains and the next OK tries again.
    if (controls.startWithWindows != settings.startWithWindows) {
        const bool start = controls.startWithWindows != 0;
        const bool changed =
            start ? services.autostart.SetRunValue(kAutostartName, services.programPath)
                  : services.autostart.DeleteRunValue(kAutostartName);
        if (changed) {
            settings.startWithWindows = controls.startWithWindows;
        } else {
            outcome.hide = false;
            outcome.errors.push_back(
                start ? "Numquill could not add itself to the programs your desktop "
                        "starts when you log in."
                      : "Numquill could not remove itself from the programs your "
                        "desktop starts when you log in.");
        }
    }

    // These are copied even when the autostart change failed; that failure only keeps the dialog
    // open.
    settings.fastDelete = controls.fastDelete;
    settings.autoAdd = controls.autoAdd;
    settings.saveLastMode = controls.saveLastMode;
    settings.useWordBefore = controls.useWordBefore;
    return outcome;
}

SettingsForm::Outcome SettingsForm::Ok(const SettingsControls& controls) {
    Outcome outcome = Apply(controls);
    std::string error;
    // Saving goes ahead even when Apply reported an error, so one OK can return two sentences. A
    // successful save leaves hide as Apply set it.
    if (!SaveSettings(services.settings, services.settingsFile, &error)) {
        outcome.hide = false;
        outcome.errors.push_back(error.empty() ? "The settings could not be saved to " +
                                                     services.settingsFile.string() + "."
                                               : error);
    }
    return outcome;
}

}  // namespace nq
