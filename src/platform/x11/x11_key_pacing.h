#pragma once

#include <chrono>
#include <functional>

namespace nq::x11 {

// How long the X server must hold back each synthesized key so that every
// application takes the keys in the order sent, at the least cost in time.
// Two kinds of target lose keys sent in one burst:
// - some toolkits (LibreOffice's own X11 one among them) take a press that
//   follows the release of the same key with the same timestamp for an
//   auto-repeat and drop the pair: a press of the key sent last gets a new
//   millisecond;
// - LibreOffice under its GTK 3 toolkit runs command keys (arrows, BackSpace,
//   anything with Ctrl or Alt) from a task queued behind the input events already
//   waiting, so a character sent soon after is typed first: a character that
//   follows a command key waits for it in LibreOffice windows. The sink first
//   waits until it sees the commands run (KeysHandledWait); where it cannot see
//   that, the server holds the character back for a fixed time.
// Everything else goes out at once.
class KeyPacing {
  public:
    using Clock = std::chrono::steady_clock;

    struct Key {
        int code = 0;  // the key code sent
        bool down = false;
        bool modifier = false;         // Shift, Ctrl, Alt and the like
        bool printable = false;        // types a character when pressed without Ctrl or Alt
        bool commandModifier = false;  // Ctrl or Alt (a modifier key itself)
    };

    // The wait a command needs before a character in a slow target.
    static constexpr Clock::duration kCommandWait = std::chrono::milliseconds(30);
    // The wait that gives a press a timestamp of its own.
    static constexpr Clock::duration kNewTimestamp = std::chrono::milliseconds(1);

    // The milliseconds the server is to wait before the key, for a key sent now.
    // slowTarget tells whether the window in front may still be running the
    // commands sent before; it is asked only for a character that follows one.
    int DelayBefore(const Key& key, Clock::time_point now, const std::function<bool()>& slowTarget);

  private:
    int lastPressCode = 0;
    bool lastPressWasCommand = false;
    Clock::time_point lastCommandAt;  // when the server handles the last command press
    int commandModifiersDown = 0;
};

}  // namespace nq::x11
