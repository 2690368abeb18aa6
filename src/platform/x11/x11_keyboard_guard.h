#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <filesystem>
#include <string>

namespace nq::x11 {

// The program side of the keyboard guard: a small process of its own
// (numquill-keyboard-guard) that outlives us and, once we are gone however we
// went (killed, crashed, our X connection lost), lets go of every key we may
// have left down, empties the spare keys we bound and puts NumLock back as the
// user had it, on an X connection of its own. It learns what to undo over a
// socket whose end it reads; our death closes it. Each note is sent before the
// change it covers reaches the server, so none can be missed; what the guard
// undoes is only what the server still shows, so a note of a change that never
// happened costs nothing. Sending never waits: a note the socket cannot take
// at once is dropped rather than hold up a key.
class KeyboardGuard {
  public:
    // Starts the guard on the display our connection is to. marker is a window of
    // that connection: the guard acts only once the server has closed it and so
    // handled all it sent.
    KeyboardGuard(const std::string& display, Window marker, bool numLockOn,
                  const std::filesystem::path& program = ProgramPath());
    // Tells the guard that we undid everything ourselves.
    ~KeyboardGuard();
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    bool Running() const { return socket >= 0; }

    // A key we are about to press through XTEST.
    void Pressing(KeyCode code);
    // A spare key we are about to bind to sym.
    void Binding(KeyCode code, KeySym sym);

    // Where the guard program is: beside ours in a build, in libexec once installed.
    static std::filesystem::path ProgramPath();

  private:
    void Send(const std::string& note);

    int socket = -1;
    std::bitset<256> announced;  // the keys the guard already knows we press
};

}  // namespace nq::x11
