#pragma once

namespace nq {

// A typing engine: handles one key of the queue per call, taking it itself.
class ModeEngine {
  public:
    virtual ~ModeEngine() = default;
    virtual void HandleKey() = 0;
    // Whether Space (queued as pad 0), Backspace (as pad -) or Enter should be taken
    // from the application for this engine now. When the engine would do nothing
    // but what the key does by itself, the key is left to the application: it then
    // repeats at the keyboard's rate and keeps its place among the user's keys.
    virtual bool WantsTypingKey(int code) = 0;
};

}  // namespace nq
