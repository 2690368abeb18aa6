#include "capture/key_pump.h"

#include <string>

#include "platform/log_sink.h"

namespace nq {

KeyPump::KeyPump(KeyBuffer& buffer, KeybState& state, TypeModeSwitch& modes, KeypadView& view,
                 Clock& clock, ErrorMessage& errors)
    : buffer(buffer),
      state(state),
      modes(modes),
      view(view),
      clock(clock),
      errors(errors),
      intTimer(clock.CreateTimer([this] { PumpKeys(); })),
      paceTimer(clock.CreateTimer([this] { EndPacing(); })) {}

void KeyPump::SetEngine(int mode, ModeEngine* engine) {
    if (mode >= 0 && mode < static_cast<int>(engines.size())) {
        engines[static_cast<std::size_t>(mode)] = engine;
    }
}

bool KeyPump::EngineWants(int code) const {
    const int mode = modes.GetTypeMode();
    if (mode < 0 || mode >= static_cast<int>(engines.size())) {
        return false;
    }
    ModeEngine* engine = engines[static_cast<std::size_t>(mode)];
    return engine == nullptr || engine->WantsTypingKey(code);
}

void KeyPump::StopTimers() {
    intTimer->Stop();
    for (ModeEngine* engine : engines) {
        if (engine != nullptr) {
            engine->StopTimers();
        }
    }
}

void KeyPump::PumpKeys() {
    intTimer->Stop();
    // A run already under way (an engine letting events run) or a key still lit
    // re-arms the pump itself when it ends.
    if (running || pacing) {
        return;
    }
    running = true;
    state.busy = true;
    const int k = buffer.PeekKey();
    std::int64_t t0 = 0;
    if (k != -1) {
        view.ColorKey(k, true);
        t0 = clock.NowMs();
    }
    const int mode = modes.GetTypeMode();
    if (mode >= 0 && mode < static_cast<int>(engines.size())) {
        if (ModeEngine* engine = engines[static_cast<std::size_t>(mode)]) {
            if (k != -1 && Tracing(Trace::Keys)) {
                TraceLine(Trace::Keys, "key " + std::to_string(k) + " to the engine of mode " +
                                           std::to_string(mode));
            }
            engine->HandleKey(buffer.GetKey());
        } else {
            buffer.GetKey();  // no engine for the mode yet: the key is dropped
        }
    } else {
        // Numbers and Off type nothing: keys left from a typing mode are dropped,
        // or the pump would re-arm itself for them forever.
        buffer.ClearKeys();
    }
    state.busy = false;
    running = false;
    if (keyDone) {
        keyDone();  // within the key's lit time: it delays no key
    }
    if (k != -1) {
        const auto wait = paceMs - (clock.NowMs() - t0);
        if (wait > 0) {
            litKey = k;
            pacing = true;
            paceTimer->Start(static_cast<int>(wait));
            return;
        }
        view.ColorKey(k, false);
    }
    Finish();
}

void KeyPump::EndPacing() {
    pacing = false;
    view.ColorKey(litKey, false);
    litKey = -1;
    Finish();
}

void KeyPump::Finish() {
    clock.DoEvents();
    if (!buffer.IsBufferEmpty() && !running && !pacing) {
        ArmPump();
    }
    errors.ArmIfPending();
}

}  // namespace nq
