#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace nq {

// Boxes of ours beside the user's typing. A box the user asked for (a menu item, a
// button) comes up at once and takes the focus. A box that comes up on its own (an
// update found, an error while typing, a learning run finished, a notice after the
// start) must never take a key meant for the user's text: it waits until no key
// came for a moment, then appears without taking the focus (a click gives it).
// And a question's default button is never an answer that destroys something or
// goes on the network, so that a stray Enter or Space cannot choose it.
enum class BoxOrigin { Asked, Unasked };
// What a Yes does.
enum class YesEffect { Harmless, Destructive, Networked };
enum class Answer { Yes, No };

struct BoxRules {
    // No key for this long, and none of the user's keys waiting to be typed out.
    static constexpr int kQuietMs = 1500;

    static Answer DefaultAnswer(YesEffect yes) {
        return yes == YesEffect::Harmless ? Answer::Yes : Answer::No;
    }
    static bool TakesFocus(BoxOrigin origin) { return origin == BoxOrigin::Asked; }
    // How much longer a box must wait before it comes up (0: now). lastKeyMs is 0
    // before any key; stillTyping: keys of the user's still wait to be typed out.
    static int WaitMs(BoxOrigin origin, std::int64_t nowMs, std::int64_t lastKeyMs,
                      bool stillTyping);
};

// Where the keyboard stands: the time of the user's last key and whether keys of
// theirs still wait to be typed out.
struct TypingWatch {
    std::function<std::int64_t()> lastKeyMs;
    std::function<bool()> stillTyping;
};

// Waits, with the event loop running (keys keep being answered), until a box that
// comes up unasked may appear under BoxRules.
void WaitUntilQuiet(Clock& clock, const TypingWatch& watch);

}  // namespace nq
