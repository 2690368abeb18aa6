/*
 * Works out how long a box must hold back while the user types, and keeps the caller waiting until
 * that time is over.
 */
#include "shell/box_rules.h"

#include <algorithm>

namespace nq {

int BoxRules::WaitMs(BoxOrigin origin, std::int64_t nowMs, std::int64_t lastKeyMs,
                     bool stillTyping) {
    if (origin == BoxOrigin::Asked) {
        return 0;
    }
    if (stillTyping) {
        return kQuietMs;  // looked at again later: the typing out takes a while
    }
    if (lastKeyMs == 0) {
        return 0;
    }
    // A key at 10000 and now at 10400 leave 1100 ms; the clamp keeps a clock behind the key from
    // giving more than 1500.
    const std::int64_t left = lastKeyMs + kQuietMs - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, kQuietMs));
}

void WaitUntilQuiet(Clock& clock, const TypingWatch& watch) {
    for (;;) {
        const std::int64_t last = watch.lastKeyMs ? watch.lastKeyMs() : 0;
        const bool typing = watch.stillTyping && watch.stillTyping();
        const int wait = BoxRules::WaitMs(BoxOrigin::Unasked, clock.NowMs(), last, typing);
        if (wait <= 0) {
            return;
        }
        // Short slices, so that a key pressed meanwhile is noticed and starts the quiet time
        // again.
        clock.WaitFor(std::min(wait, 100));
    }
}

}  // namespace nq
