#pragma once

#include "platform/win32/win32_api.h"

#include "frontends/win32/message_boxes.h"

namespace nq::win32 {

// The system's message boxes, owned by the window given (the keypad window). It knows
// whether one is open, so that the settings dialog does not open behind it.
class SystemMessageBoxes : public MessageBoxes {
  public:
    void SetOwner(HWND window) { owner = window; }
    void Show(ProgramFront::BoxKind kind, const std::string& title, const std::string& text,
              BoxOrigin origin) override;
    bool AskYesNo(const std::string& title, const std::string& text, YesEffect yes,
                  BoxOrigin origin) override;
    // Where the keyboard stands, once the program runs; boxes before then come at once.
    void WatchTyping(Clock& clock, TypingWatch watch) {
        this->clock = &clock;
        this->watch = std::move(watch);
    }
    bool AnyOpen() const { return open > 0; }

  private:
    int Run(const std::string& title, const std::string& text, UINT flags, BoxOrigin origin);

    HWND owner = nullptr;
    Clock* clock = nullptr;
    TypingWatch watch;
    int open = 0;
};

}  // namespace nq::win32
