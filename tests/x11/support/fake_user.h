#pragma once

#include <X11/Xlib.h>

#include <string>

namespace nq::test {

// The person at the keyboard: presses keys (by their XKB names, "KP8", "SPCE")
// through XTEST on a connection of its own, as a keyboard would.
class FakeUser {
  public:
    explicit FakeUser(const std::string& display);
    ~FakeUser();
    FakeUser(const FakeUser&) = delete;
    FakeUser& operator=(const FakeUser&) = delete;

    bool Ok() const { return dpy != nullptr; }
    Display* Dpy() const { return dpy; }

    KeyCode Code(const char* xkbName) const;
    void Down(const char* xkbName);
    void Up(const char* xkbName);
    void Press(const char* xkbName) {
        Down(xkbName);
        Up(xkbName);
    }
    // Waits until the server has handled every key sent so far.
    void Sync() { XSync(dpy, False); }

    bool NumLockOn();
    void SetNumLock(bool on);
    bool CapsLockOn();
    void SetCapsLock(bool on);
    void LockGroup(int group);

  private:
    Display* dpy = nullptr;
};

}  // namespace nq::test
