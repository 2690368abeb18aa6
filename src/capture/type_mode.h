#pragma once

#include <functional>
#include <string>
#include <utility>

#include "capture/num_lock.h"
#include "keys/type_modes.h"
#include "platform/desktop.h"
#include "platform/key_source.h"
#include "platform/keypad_view.h"
#include "settings/settings.h"

namespace nq {

// The five typing modes and the watch that turns typing Off outside an English
// keyboard layout and brings the former mode back with an English one.
class TypeModeSwitch : public TypeModeQuery {
  public:
    static constexpr int kModeCount = 5;
    static constexpr int kWatchIntervalMs = 100;

    TypeModeSwitch(Desktop& desktop, KeypadView& view, Settings& settings, NumLock& numLock,
                   KeySource& keys);

    // Called on every change of mode: the word being predicted is forgotten.
    void SetResetPrediction(std::function<void()> reset) { resetPrediction = std::move(reset); }

    // 0..4, or kNextMode. Refused (nothing changes) outside an English layout,
    // except for Off.
    void SetTypeMode(int mode);
    // The mode the program starts in. Outside an English layout it starts Off
    // instead, and the layout watch brings this mode back with an English layout.
    void SetStartMode(int mode);
    // A mode the user chose in the tray or its menu: as SetTypeMode, and NumLock
    // on in any mode but Off, as the NumLock key's cycle leaves it, so that the pad
    // gives its digits.
    void RequestMode(int mode);
    int GetTypeMode() const override { return TypeMode; }
    bool IsTypingMode() const { return TypeMode <= kSingleTapPlus; }
    bool IsEnglishLayout();
    // One tick of the layout watch.
    void CheckLayout();

    static const char* ModeName(int mode);

    // The mode to restore when an English layout comes back.
    int savedMode = 0;
    // The layout seen by the previous watch tick; 0 before the first. A layout is
    // known by its id and by its name: a keymap replaced under the same id (X
    // numbers its groups, and `setxkbmap il` puts Hebrew where English was) is a
    // change of layout too.
    LayoutId lastLayout = 0;
    std::string lastLayoutName;

  private:
    static bool IsEnglishName(const std::string& name);

    Desktop& desktop;
    KeypadView& view;
    Settings& settings;
    NumLock& numLock;
    KeySource& keys;
    std::function<void()> resetPrediction;
    int TypeMode = 0;
};

}  // namespace nq
