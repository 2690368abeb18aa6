#pragma once

#include "platform/win32/win32_api.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/win32/win32_message_window.h"

namespace nq::win32 {

// Time and timers on the user-interface thread's message loop: SetTimer on a
// message-only window, GetTickCount64 as the clock, and the waits let the loop run
// (the keyboard hook is only called while the thread takes messages).
class Win32Clock : public Clock {
  public:
    Win32Clock();
    ~Win32Clock() override;

    std::int64_t NowMs() const override;
    std::unique_ptr<Timer> CreateTimer(std::function<void()> action) override;
    void DoEvents() override;
    void WaitFor(int ms) override;

    // True once a WM_QUIT has been seen by DoEvents or WaitFor; it is posted again so
    // that the main loop ends too.
    bool QuitSeen() const { return quitSeen; }

    // Intervals this short run on the loop's next turn rather than on SetTimer.
    static constexpr int kSoonMs = 1;

  private:
    static constexpr UINT kSoonMessage = WM_APP + 20;
    class Win32Timer;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    MessageWindow window;
    std::map<UINT_PTR, Win32Timer*> timers;
    UINT_PTR nextId = 1;
    bool quitSeen = false;
};

}  // namespace nq::win32
