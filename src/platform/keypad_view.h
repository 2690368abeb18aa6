#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"

namespace nq {

// The keypad window and the tray as the core sees them.
class KeypadView {
  public:
    virtual ~KeypadView() = default;

    // Lit (true) or normal picture of the key with this code; nothing while hidden.
    virtual void ColorKey(int key, bool value) = 0;
    // The information line; cleared 2500 ms later unless endless.
    virtual void ShowInfo(const std::string& info, bool endless) = 0;
    // The mode line.
    virtual void UpdateCaption(const std::string& newCap) = 0;
    // The candidate strip: the words in the order pad * walks them, the word in the
    // text at `marked`; no words (and -1) empties it. A view without a strip ignores it.
    virtual void ShowCandidates(const std::vector<std::string>& words, int marked) {
        static_cast<void>(words);
        static_cast<void>(marked);
    }
    // Tray picture and tip of the mode, and the window icon.
    virtual void SetTrayIcon(int mode) = 0;
    // Ticks the menu item of the mode; no item for Off.
    virtual void SetModeTicks(int mode) = 0;
    // A modal error box; returns when the user closed it.
    virtual void ShowErrorBox(const std::string& text) = 0;
    virtual void ShowHelp(bool showSettings) = 0;
    // The real exit, as the F12 hot key asks for it (after the hook is removed).
    virtual void RequestExit() = 0;
    // The keypad window, to tell F1 over it from F1 elsewhere.
    virtual WindowId KeypadWindow() const = 0;
    // Whether the mouse pointer is over the keypad window: a click there is on one of
    // its keys, not on the application behind, and F1 there is F1 over it.
    virtual bool PointerOverKeypad() const { return false; }
};

}  // namespace nq
