#pragma once

namespace nq {

// A typing engine: the key pump hands it one queued key per call.
class ModeEngine {
  public:
    virtual ~ModeEngine() = default;
    // `key` is the key taken from the queue, -1 when none was waiting.
    virtual void HandleKey(int key) = 0;
    // Whether Space (queued as pad 0), Backspace (as pad -) or Enter should be taken
    // from the application for this engine now. When the engine would do nothing
    // but what the key does by itself, the key is left to the application: it then
    // repeats at the keyboard's rate and keeps its place among the user's keys.
    virtual bool WantsTypingKey(int code) = 0;
    // Every key-down stops the engine's own timers; the engine arms them again when
    // it needs them.
    virtual void StopTimers() {}
};

}  // namespace nq
