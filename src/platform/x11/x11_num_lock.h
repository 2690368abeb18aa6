#pragma once

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keymap.h"

namespace nq::x11 {

// The NumLock lock, read and set through XKB without any key event. It counts
// the program's own changes, so that the key source can tell what a hot-key
// handler did to the lock from what the key press itself did.
class NumLockLock {
  public:
    NumLockLock(Connection& connection, Keymap& keymap) : connection(connection), keymap(keymap) {}

    bool IsOn();
    void Set(bool on);
    void Toggle() { Set(!IsOn()); }
    unsigned Changes() const { return changes; }

  private:
    Connection& connection;
    Keymap& keymap;
    unsigned changes = 0;
};

}  // namespace nq::x11
