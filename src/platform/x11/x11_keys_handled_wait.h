#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_ping.h"

namespace nq::x11 {

// Waits until the application of a window has handled the keys sent to it so
// far. Some applications run a command key (BackSpace, an arrow, Ctrl+C) from a
// task they queue behind every input event already waiting; a character sent
// soon after would be typed before the command runs. The window is pinged
// (_NET_WM_PING) after the keys: its answer tells that it has dispatched them.
// Then its process's main thread must go to sleep in its event loop, which it
// does only once no queued task is left. Only for local processes that answer
// pings; elsewhere the caller falls back to a fixed wait.
class KeysHandledWait {
  public:
    explicit KeysHandledWait(Connection& connection);
    ~KeysHandledWait();
    KeysHandledWait(const KeysHandledWait&) = delete;
    KeysHandledWait& operator=(const KeysHandledWait&) = delete;

    // True once it is seen that the window's application has handled every key
    // sent before the call; false when that cannot be seen, or not within kLimitMs.
    bool Wait(Window window);
    // True when the window's application is seen to be busy now (no ping: it may
    // be waiting for us).
    bool Busy(Window window);

    static constexpr int kLimitMs = 1000;

  private:
    struct Target {
        Window window = None;
        bool answersPings = false;
        int pid = 0;  // 0 when not a local process
    };
    using Clock = std::chrono::steady_clock;

    const Target& Describe(Window window);
    // Pings the window after the keys sent; true when it answers in time.
    bool AnswersPing(Window window, Clock::time_point deadline);
    bool WaitForPong(Window window, long serial, Clock::time_point deadline);

    struct DisplayCloser {
        void operator()(Display* display) const;
    };

    Connection& connection;
    // A connection of its own that hears the answers (sent to the root window),
    // so that the main connection's events stay as they are.
    std::unique_ptr<Display, DisplayCloser> answers;
    Ping ping;
    Atom pidAtom;
    Target target;
    // Apart from the serials of other pings of ours, so that no answer is taken for another's.
    long lastSerial = 0x40000000;
};

}  // namespace nq::x11
