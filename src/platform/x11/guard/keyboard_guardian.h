#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <chrono>
#include <map>
#include <string>

namespace nq::x11 {

// What the guard knows of the program it watches, from the notes it sent, and
// how it undoes what the program left: keys down on XTEST let go, spare keys it
// bound emptied, NumLock as the user had it when the program started.
class KeyboardGuardian {
  public:
    explicit KeyboardGuardian(Display* dpy) : dpy(dpy) {}

    // Takes in what came over the socket (lines, possibly cut anywhere).
    void Read(const std::string& bytes);

    // Waits (at most limit) until the server has closed the program's connection,
    // so that nothing it sent can still arrive after the undo. False on timeout.
    bool WaitForProgramGone(std::chrono::milliseconds limit);
    void Undo();
    // The program ended in order and undid everything itself.
    bool ProgramCleanedUp() const { return cleanedUp; }

  private:
    void Note(const std::string& line);

    Display* dpy;
    std::string pending;  // an incomplete last line
    Window marker = 0;
    bool cleanedUp = false;
    int numLockAtStart = -1;  // -1: unknown
    std::bitset<256> pressed;
    std::map<KeyCode, KeySym> bound;
};

}  // namespace nq::x11
