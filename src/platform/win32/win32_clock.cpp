/*
 * Timers here run on the message loop of the thread that owns the clock, through one message
 * window. Each timer enters itself in a map under its id, and both WM_TIMER and the posted message
 * carry that id back to OnMessage, which finds the timer and fires it if it still counts. So an
 * action runs only while some loop dispatches messages, the main one or DoEvents. A timer refers
 * to its clock until it is destroyed, so the clock must outlive it.
 */
#include "platform/win32/win32_clock.h"

#include <algorithm>
#include <utility>

namespace nq::win32 {

class Win32Clock::Win32Timer : public Timer {
  public:
    Win32Timer(Win32Clock& clock, UINT_PTR id, std::function<void()> action)
        : clock(clock), id(id), action(std::move(action)) {
        clock.timers[id] = this;
    }
    ~Win32Timer() override {
        Stop();
        // A message already queued outlives KillTimer; with the id gone from the map, OnMessage
        // finds no timer to call. Ids count up, so a late message does not meet a newer timer.
        clock.timers.erase(id);
    }

    void Start(int intervalMs) override {
        Stop();
        // A posted message cannot be taken back, so each start gets a number. Start(0), Stop,
        // Start(0) posts 1 and 2: when 1 arrives the generation is 2 and it is dropped, and the
        // action runs once.
        ++generation;
        active = true;
        if (intervalMs <= kSoonMs) {
            // SetTimer rounds anything short up to its minimum (10 ms or more): "at
            // once" is a message of its own, run on the loop's next turn.
            PostMessageW(clock.window.Handle(), kSoonMessage, id, generation);
            return;
        }
        SetTimer(clock.window.Handle(), id, static_cast<UINT>(intervalMs), nullptr);
    }
    void Stop() override {
        if (active) {
            KillTimer(clock.window.Handle(), id);
            active = false;
        }
    }
    bool IsActive() const override { return active; }

    // A posted start counts only if the timer was not stopped or restarted since.
    bool IsCurrent(LPARAM posted) const {
        return active && static_cast<LPARAM>(generation) == posted;
    }

    void Fire() {
        // One-shot: stopped before the action, which may start it again.
        Stop();
        action();
    }

  private:
    Win32Clock& clock;
    UINT_PTR id;
    std::function<void()> action;
    bool active = false;
    unsigned generation = 0;
};

Win32Clock::Win32Clock()
    : window([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return OnMessage(message, wParam, lParam);
      }) {}

Win32Clock::~Win32Clock() = default;

bool Win32Clock::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSoonMessage) {
        const auto found = timers.find(wParam);
        if (found != timers.end() && found->second->IsCurrent(lParam)) {
            found->second->Fire();
        }
        return true;
    }
    if (message != WM_TIMER) {
        return false;
    }
    const auto found = timers.find(wParam);
    if (found != timers.end() && found->second->IsActive()) {
        found->second->Fire();
    } else {
        KillTimer(window.Handle(), wParam);  // a stale tick of a stopped timer
    }
    return true;
}

std::int64_t Win32Clock::NowMs() const {
    return static_cast<std::int64_t>(GetTickCount64());
}

std::unique_ptr<Timer> Win32Clock::CreateTimer(std::function<void()> action) {
    return std::make_unique<Win32Timer>(*this, nextId++, std::move(action));
}

void Win32Clock::DoEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PM_REMOVE took the quit message off the queue, so it is posted again for the outer
            // loop. Returning at once matters: another turn would fetch it again without end.
            quitSeen = true;
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Clock::WaitFor(int ms) {
    const std::int64_t until = NowMs() + ms;
    DoEvents();
    // Messages end a wait early, so the time left is worked out afresh each turn; it is above zero
    // whenever the wait is called. MWMO_INPUTAVAILABLE also wakes for input that was queued before
    // the wait began.
    for (std::int64_t now = NowMs(); now < until && !quitSeen; now = NowMs()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        DoEvents();
    }
}

}  // namespace nq::win32
