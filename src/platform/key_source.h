#pragma once

#include <functional>

namespace nq {

// One key event of the desktop as the key source reports it.
struct KeyEvent {
    int vk = 0;             // virtual-key code (see virtual_keys.h)
    bool down = true;       // key-down, or key-up
    bool system = false;    // pressed with Alt held: never the program's business
    bool injected = false;  // sent by a program, not typed
    // Seen after the application got it (a pointer button, or a key the source
    // cannot take): the handler is told, its answer is ignored.
    bool reportOnly = false;
};

// Sees the desktop's key events before any application does. The handler runs on
// the user-interface thread and answers at once: true swallows a key-down, false
// passes it on. Key-ups are reported for information; their answer is ignored.
// Presses of keys the source cannot take, and pointer button presses (vk::LButton
// ...), come as report-only key-downs: they tell that the user acted on the
// application behind the program's back (moved the caret, typed, clicked).
class KeySource {
  public:
    using Handler = std::function<bool(const KeyEvent&)>;

    virtual ~KeySource() = default;

    // Starts delivering events to the handler; false when the keys could not be taken.
    virtual bool Install(Handler handler) = 0;
    virtual void Remove() = 0;
    virtual bool IsInstalled() const = 0;

    // Space, Backspace and Enter are only wanted in the typing modes; a backend that
    // must claim keys in advance (X11 grabs) takes or releases them here.
    virtual void SetTypingKeysWanted(bool wanted) = 0;
};

}  // namespace nq
