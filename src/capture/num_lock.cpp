/*
 * Checks the toggle first, since a press flips whatever it finds.
 */
#include "capture/num_lock.h"

#include "platform/virtual_keys.h"

namespace nq {

void NumLock::SetNumLock(bool on) {
    if (IsNumLockOn() != on) {
        output.KeyPress(vk::NumLock, vk::ExtendedKey);
    }
}

}  // namespace nq
