#pragma once

#include <array>
#include <memory>

#include "capture/key_buffer.h"
#include "capture/type_mode.h"
#include "engines/keyb_state.h"
#include "engines/mode_engine.h"
#include "output/error_message.h"
#include "platform/clock.h"
#include "platform/keypad_view.h"

namespace nq {

// Feeds the engine of the typing mode one queued key per run. Each key stays lit
// on the keypad window for at least 80 ms; the pause is a timer, not a sleep, so
// the hook keeps answering key events (and the keyboard never freezes) meanwhile.
class KeyPump {
  public:
    static constexpr int kPaceMs = 80;

    KeyPump(KeyBuffer& buffer, KeybState& state, TypeModeSwitch& modes, KeypadView& view,
            Clock& clock, ErrorMessage& errors);

    void SetEngine(int mode, ModeEngine* engine);

    // IntTimer: the next pump run about 1 ms from now.
    void ArmPump() { intTimer->Start(1); }
    // Every key-down stops the pump's timer and the engines' own; whoever needs one
    // arms it again.
    void StopTimers();
    // The least time between two keys typed out; 0 where no key is lit and nothing
    // is synthesized (inside an input method).
    void SetPaceMs(int ms) { paceMs = ms; }

    void PumpKeys();
    // Runs after the engine has handled a key, while the key is still lit.
    void SetKeyDone(std::function<void()> action) { keyDone = std::move(action); }

    bool IsPacing() const { return pacing; }
    // Whether the engine of the mode wants this typing key (see ModeEngine).
    bool EngineWants(int code) const;

  private:
    void EndPacing();
    void Finish();

    KeyBuffer& buffer;
    KeybState& state;
    TypeModeSwitch& modes;
    KeypadView& view;
    Clock& clock;
    ErrorMessage& errors;
    std::array<ModeEngine*, 3> engines{};
    std::unique_ptr<Timer> intTimer;
    std::unique_ptr<Timer> paceTimer;
    std::function<void()> keyDone;
    bool running = false;
    bool pacing = false;
    int litKey = -1;
    int paceMs = kPaceMs;
};

}  // namespace nq
