#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/keypad_view.h"

namespace nq {

// An error the user must see, met while a key is handled: it waits here and a
// timer shows it in a box once the key pump has finished, never from inside it.
class ErrorMessage {
  public:
    static constexpr int kDelayMs = 100;

    ErrorMessage(KeypadView& view, Clock& clock);

    // A later text replaces one not yet shown.
    void Set(const std::string& text) { errorMsg = text; }
    const std::string& Pending() const { return errorMsg; }
    // Starts the timer when a text waits.
    void ArmIfPending();

  private:
    void OnTimer();

    KeypadView& view;
    std::string errorMsg;
    std::unique_ptr<Timer> msgTmr;
};

}  // namespace nq
