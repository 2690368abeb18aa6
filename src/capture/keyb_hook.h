#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "capture/key_buffer.h"
#include "capture/key_pump.h"
#include "capture/num_lock.h"
#include "capture/type_mode.h"
#include "engines/keyb_state.h"
#include "keys/keypad_tables.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/key_source.h"
#include "platform/keypad_view.h"
#include "platform/virtual_keys.h"

namespace nq {

// Takes the keypad keys away from the focused application in the typing modes,
// queues them for the pump, and acts on the hot keys F1, F12 and NumLock. It only
// classifies and queues: the typing happens in the pump.
class KeybHook {
  public:
    static constexpr int kHelpDelayMs = 3;

    KeybHook(KeySource& keys, KeyBuffer& buffer, KeybState& state, TypeModeSwitch& modes,
             NumLock& numLock, KeystrokeOutput& output, KeyPump& pump, KeypadView& view,
             Desktop& desktop, KeypadTables& tables, Clock& clock);

    // True when the key event is swallowed.
    bool HookProc(const KeyEvent& event);

    // Called whenever the user acts on the application behind the program's back.
    // The user's own key or click reached the application (its virtual key, and
    // whether Alt was held: a window switcher's chord).
    void SetForeignInput(std::function<void(int, bool)> action) {
        foreignInput = std::move(action);
    }

    // hookOnly 0 also builds the keypad tables and resets the typing state.
    // False when the key source could not take the keys.
    bool InstallHook(int hookOnly);
    // False when no hook was installed. Leaves NumLock off.
    bool RemoveHook();
    bool IsInstalled() const { return installed; }
    // When the user last pressed a key (or a button), on the clock; 0 before any.
    std::int64_t LastUserKeyMs() const { return lastUserKeyMs; }

    // A key of the keypad window clicked: handled exactly as a press of that pad key
    // (vk), into the window that has the focus. Nothing while no keys are taken.
    void ClickPadKey(int vk);

    // Whether a key-down with this code belongs to the keypad in a typing mode.
    static bool IsQueuedKey(int vk) { return (vk >= 96 && vk <= 111 && vk != 108) || vk == 13; }

  private:
    // `own`: the program's own key, handed back by the desktop.
    bool Classify(const KeyEvent& event, bool own);
    // The code a key takes in the queue: Space as pad 0, Backspace as pad -.
    static int QueuedCode(int vk) {
        return vk == vk::Space ? vk::Numpad0 : vk == vk::Back ? vk::Subtract : vk;
    }
    // A key-down or click the application gets that is not the program's own.
    bool IsForeign(const KeyEvent& event) const;
    // Whether Space, Backspace or Enter (as its queued code) is taken now.
    bool TakesTypingKey(int code, bool repeat) const;
    // A key held down goes on repeating while the program types: some desktops stop
    // repeating a held key as soon as another key is sent, and the program then
    // repeats it itself, at the keyboard's rate, until it is let go.
    void FollowHeldKey(const KeyEvent& event, bool repeat);
    void RepeatHeldKey();

    KeySource& keys;
    KeyBuffer& buffer;
    KeybState& state;
    TypeModeSwitch& modes;
    NumLock& numLock;
    KeystrokeOutput& output;
    KeyPump& pump;
    KeypadView& view;
    Desktop& desktop;
    KeypadTables& tables;
    Clock& clock;
    std::unique_ptr<Timer> helpTimer;
    std::function<void(int, bool)> foreignInput;
    // Keys down now, with the time of their last press: a press of one of them
    // again soon after is the keyboard's auto-repeat. The time bound keeps a key
    // whose release was never seen from turning every later press into a repeat.
    static constexpr std::int64_t kRepeatWithinMs = 1000;
    std::map<int, std::int64_t> held;
    bool repeat = false;
    std::int64_t lastUserKeyMs = 0;
    // The key whose repeats the program stands in for, 0 for none.
    static constexpr int kRepeatSlackMs = 60;
    static constexpr std::int64_t kLongestHoldMs = 30'000;
    std::unique_ptr<Timer> repeatTimer;
    int repeatKey = 0;
    std::int64_t repeatSince = 0;
    KeyRepeat keyRepeat;
    bool installed = false;
    int keyCode = 0;
};

}  // namespace nq
