#pragma once

namespace nq {

// State shared by the hook, the pump and the MultiTap engine.
struct KeybState {
    // True while the program itself sends keys: the hook lets Space, Backspace
    // and Enter through then.
    bool busy = false;
    // MultiTap: 1 a character is pending, 0 nothing pending, 2 the last one committed.
    int tapState = 0;
    // Grows by one whenever the user acts on the application behind the program's
    // back (a key the program does not take, a click): whatever word the engines
    // were working on is no longer in front of the caret.
    unsigned foreignInputs = 0;
};

}  // namespace nq
