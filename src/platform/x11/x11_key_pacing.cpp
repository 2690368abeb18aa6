/*
 * Works out each key's delay from the keys before it, so calls must come in sending order.
 */
#include "platform/x11/x11_key_pacing.h"

#include <algorithm>

namespace nq::x11 {

int KeyPacing::DelayBefore(const Key& key, Clock::time_point now,
                           const std::function<bool()>& slowTarget) {
    if (key.modifier) {
        if (key.commandModifier) {
            // Stays at zero when a release comes without a counted press.
            commandModifiersDown = std::max(0, commandModifiersDown + (key.down ? 1 : -1));
        }
        return 0;
    }
    if (!key.down) {
        return 0;
    }
    Clock::duration delay{0};
    if (key.code == lastPressCode) {
        delay = kNewTimestamp;
    }
    const bool command = !key.printable || commandModifiersDown > 0;
    if (!command && lastPressWasCommand && slowTarget && slowTarget()) {
        // A character 10 ms after a command gets 20 ms; after 30 ms the difference is no longer
        // positive and the earlier delay stands.
        delay = std::max(delay, lastCommandAt + kCommandWait - now);
    }
    lastPressCode = key.code;
    lastPressWasCommand = command;
    if (command) {
        lastCommandAt = now + delay;
    }
    // Whole milliseconds, rounded up: a wait cut short would not be one.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    return static_cast<int>(ms);
}

}  // namespace nq::x11
