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
        clock.timers.erase(id);
    }

    void Start(int intervalMs) override {
        // SetTimer rounds anything shorter up to its minimum (about 10 ms).
        SetTimer(clock.window.Handle(), id, static_cast<UINT>(std::max(intervalMs, 1)), nullptr);
        active = true;
    }
    void Stop() override {
        if (active) {
            KillTimer(clock.window.Handle(), id);
            active = false;
        }
    }
    bool IsActive() const override { return active; }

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
};

Win32Clock::Win32Clock()
    : window([this](UINT message, WPARAM wParam, LPARAM) { return OnMessage(message, wParam); }) {}

Win32Clock::~Win32Clock() = default;

bool Win32Clock::OnMessage(UINT message, WPARAM wParam) {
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
    for (std::int64_t now = NowMs(); now < until && !quitSeen; now = NowMs()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        DoEvents();
    }
}

}  // namespace nq::win32
