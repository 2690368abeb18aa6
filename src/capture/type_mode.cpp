/*
 * Keeps the current typing mode and ties it to the foreground keyboard layout. Every change of
 * TypeMode goes through SetTypeMode, which also resets the prediction, tells the key source
 * whether typing keys are wanted and updates the view. CheckLayout, run at each watch tick, puts
 * the mode aside in savedMode when the layout stops being English and restores it when English
 * returns.
 */
#include "capture/type_mode.h"

namespace nq {

namespace {

constexpr const char* kNotEnglish = "Not in English layout";

}  // namespace

TypeModeSwitch::TypeModeSwitch(Desktop& desktop, KeypadView& view, Settings& settings,
                               NumLock& numLock, KeySource& keys)
    : desktop(desktop), view(view), settings(settings), numLock(numLock), keys(keys) {}

const char* TypeModeSwitch::ModeName(int mode) {
    return mode >= 0 && mode < kModeCount ? kTypeModeLooks[static_cast<std::size_t>(mode)].name
                                          : "";
}

bool TypeModeSwitch::IsEnglishName(const std::string& name) {
    return name.find("English") != std::string::npos;
}

bool TypeModeSwitch::IsEnglishLayout() {
    return IsEnglishName(desktop.LayoutLanguageName(desktop.ForegroundLayout()));
}

void TypeModeSwitch::SetTypeMode(int mode) {
    if (mode != kNextMode && (mode < 0 || mode >= kModeCount)) {
        return;  // no such mode: it would index the mode tables out of range
    }
    // kNextMode is refused here too, even where the step would lead to Off.
    if (mode != kOff && !IsEnglishLayout()) {
        return;
    }
    // The step wraps round: from mode 4, (4 + 1) % 5 gives 0.
    TypeMode = mode == kNextMode ? (TypeMode + 1) % kModeCount : mode;
    if (resetPrediction) {
        resetPrediction();
    }
    keys.SetTypingKeysWanted(IsTypingMode());
    view.UpdateCaption(ModeName(TypeMode));
    view.SetModeTicks(TypeMode);
    view.SetTrayIcon(TypeMode);
    if (settings.saveLastMode == 1) {
        settings.startMode = TypeMode;
    }
}

void TypeModeSwitch::SetStartMode(int mode) {
    if (mode == kOff || IsEnglishLayout()) {
        SetTypeMode(mode);
        // TypeMode, not the argument: after a refused number this saves the mode really in force.
        savedMode = TypeMode;
        return;
    }
    // Started Off rather than typing English letters into another layout; the
    // watch brings the start mode back with an English layout.
    SetTypeMode(kOff);
    // A value outside 0..4 saves Off, which TypeMode holds since the call above.
    savedMode = mode >= 0 && mode < kModeCount ? mode : TypeMode;
    view.ShowInfo(kNotEnglish, true);
}

void TypeModeSwitch::RequestMode(int mode) {
    SetTypeMode(mode);
    // Without a key event: the press would come back to the hook as the NumLock key.
    if (TypeMode != kOff && !numLock.IsNumLockOn()) {
        numLock.SetNumLockState(true);
    }
}

void TypeModeSwitch::CheckLayout() {
    const LayoutId h = desktop.ForegroundLayout();
    std::string name = desktop.LayoutLanguageName(h);
    // The first tick only records the layout, having no earlier one to compare with.
    if (lastLayout == 0) {
        lastLayout = h;
        lastLayoutName = std::move(name);
        return;
    }
    if (h == lastLayout && name == lastLayoutName) {
        return;
    }
    lastLayout = h;
    lastLayoutName = std::move(name);
    if (IsEnglishName(lastLayoutName)) {
        if (savedMode != kOff) {
            if (!numLock.IsNumLockOn()) {
                numLock.SetNumLock(true);
            }
            SetTypeMode(savedMode);
        }
        view.ShowInfo("", true);
    } else {
        // With typing already Off, savedMode is kept: leaving English in kSingleTap saves that
        // mode, and moving on to another non-English layout does not overwrite it with Off.
        if (TypeMode != kOff) {
            savedMode = TypeMode;
            SetTypeMode(kOff);
        }
        view.ShowInfo(kNotEnglish, true);
    }
}

}  // namespace nq
