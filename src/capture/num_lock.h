#pragma once

#include "output/keystroke_output.h"
#include "platform/desktop.h"

namespace nq {

// The NumLock toggle: on in the typing modes, so that the pad gives its digit codes.
class NumLock {
  public:
    NumLock(Desktop& desktop, KeystrokeOutput& output) : desktop(desktop), output(output) {}

    bool IsNumLockOn() { return desktop.IsNumLockOn(); }
    // Presses NumLock once when its state differs from the wanted one.
    void SetNumLock(bool on);
    // Sets the toggle without a key event.
    void SetNumLockState(bool on) { desktop.SetNumLockState(on); }

  private:
    Desktop& desktop;
    KeystrokeOutput& output;
};

}  // namespace nq
