#pragma once

namespace nq {

// A typing engine: handles one key of the queue per call, taking it itself.
class ModeEngine {
  public:
    virtual ~ModeEngine() = default;
    virtual void HandleKey() = 0;
};

}  // namespace nq
