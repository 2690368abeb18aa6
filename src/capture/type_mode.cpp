#include "capture/type_mode.h"

namespace nq {

TypeModeSwitch::TypeModeSwitch(Desktop& desktop, KeypadView& view, Settings& settings,
                               NumLock& numLock, KeySource& keys)
    : desktop(desktop), view(view), settings(settings), numLock(numLock), keys(keys) {}

const char* TypeModeSwitch::ModeName(int mode) {
    static constexpr const char* kNames[kModeCount] = {"MultiTap", "SingleTap", "SingleTap+",
                                                       "Numbers", "Off"};
    return mode >= 0 && mode < kModeCount ? kNames[mode] : "";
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
    if (mode != kOff && !IsEnglishLayout()) {
        return;
    }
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

void TypeModeSwitch::CheckLayout() {
    const LayoutId h = desktop.ForegroundLayout();
    if (lastLayout == 0) {
        lastLayout = h;
        return;
    }
    if (h == lastLayout) {
        return;
    }
    lastLayout = h;
    if (IsEnglishName(desktop.LayoutLanguageName(h))) {
        if (savedMode != kOff) {
            if (!numLock.IsNumLockOn()) {
                numLock.SetNumLock(true);
            }
            SetTypeMode(savedMode);
        }
        view.ShowInfo("", true);
    } else {
        if (TypeMode != kOff) {
            savedMode = TypeMode;
            SetTypeMode(kOff);
        }
        view.ShowInfo("Not in English layout", true);
    }
}

}  // namespace nq
