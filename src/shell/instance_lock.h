#pragma once

namespace nq {

// The one copy of the program per user session. The first copy holds the lock; a
// later one asks it to show its keypad window and ends without touching the
// settings, the dictionary or the tray.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // True when this is the only copy.
    virtual bool Acquire() = 0;
    // A later copy: the first copy's keypad window to the front. False when no copy
    // answered; the later copy ends all the same.
    virtual bool AskFirstToShow() = 0;
};

// True when this copy is to run; otherwise the first copy has been asked to show
// itself and this one is to end at once.
inline bool RunsAsOnlyCopy(InstanceLock& lock) {
    if (lock.Acquire()) {
        return true;
    }
    lock.AskFirstToShow();
    return false;
}

}  // namespace nq
