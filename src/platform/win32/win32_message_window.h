#pragma once

#include "platform/win32/win32_api.h"

#include <functional>

namespace nq::win32 {

// A hidden message-only window whose messages go to a handler: the owner the
// clipboard needs, and the target of timers.
class MessageWindow {
  public:
    // Returns true when it handled the message.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit MessageWindow(Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND Handle() const { return window; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler handler;
    HWND window = nullptr;
};

}  // namespace nq::win32
