#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_num_lock.h"

namespace nq::x11 {

// Takes the keypad keys (and, in the typing modes, Space, Backspace and Enter)
// with passive synchronous grabs on the root window. While a grabbed press waits
// for our answer the whole keyboard is frozen, so each one is answered as soon as
// the handler returns: swallowed by ending the grab, or replayed to the focused
// window. Key-ups come from XInput2 raw events, which see every key whatever the
// grabs, and so do the presses of keys we do not take and the pointer's button
// presses, reported so that the program knows the user acted behind its back; the
// program's own key events are left out.
class X11KeySource : public KeySource {
  public:
    X11KeySource(Connection& connection, Keymap& keymap, NumLockLock& numLock);
    ~X11KeySource() override;
    X11KeySource(const X11KeySource&) = delete;
    X11KeySource& operator=(const X11KeySource&) = delete;

    bool Install(Handler handler) override;
    void Remove() override;
    bool IsInstalled() const override { return installed; }
    void SetTypingKeysWanted(bool wanted) override;

    // The key sink announces each key event it sends on this key.
    void ExpectOwnPress(KeyCode code) { ++ownPresses[code]; }
    void ExpectOwnRelease(KeyCode code) { ++ownReleases[code]; }
    // The modifiers of the program's own that are down now (a core modifier mask).
    // While they are, the keys are grabbed with them too: a key the user presses
    // meanwhile carries our modifiers, and would otherwise escape the grabs and reach
    // the window as a Shift or Ctrl combination.
    void SetOwnModifiers(unsigned mask);
    // Runs send with the grabs on this key lifted, so that our own press of it
    // reaches the focused window (used only when no spare key is free).
    void WithoutGrab(KeyCode code, const std::function<void()>& send);

  private:
    void OnEvent(XEvent& event);
    void OnKeyPress(const XKeyEvent& key);
    void OnRawRelease(const XEvent& event);
    // Keys we do not grab and pointer buttons: the user acting on the application.
    void OnRawPress(const XEvent& event);
    void OnRawButton(const XEvent& event);
    // Takes one announced key event of ours off the count; true when it was one.
    bool IsOwn(std::map<KeyCode, int>& own, KeyCode code, int deviceId);
    void Report(const KeyEvent& event);
    void OnKeymapChanged();
    void OnXkbState(const XEvent& event);
    bool IsXTestDevice(int deviceId);
    // The grabs we want now, key code to XKB name.
    std::map<KeyCode, std::string> WantedKeys();
    // Grabs the keys; false when another client holds any of them.
    bool Grab(const std::map<KeyCode, std::string>& keys);
    // A key's grabs, with our own modifiers down as they are now.
    void GrabKey(KeyCode code);
    void UngrabKey(KeyCode code);
    // A key's grabs together with the modifiers `own` (0: the plain grabs).
    void GrabKey(KeyCode code, unsigned own);
    void UngrabKey(KeyCode code, unsigned own);
    // The modifier combinations a key is grabbed with together with `own`.
    std::vector<unsigned> GrabbedCombinations(unsigned own) const;
    void UngrabAll();

    Connection& connection;
    Keymap& keymap;
    NumLockLock& numLock;
    Handler handler;
    bool installed = false;
    bool typingKeysWanted = false;
    unsigned numLockMask = Mod2Mask;
    unsigned ownModifiers = 0;
    std::map<KeyCode, std::string> grabbed;
    std::map<KeyCode, int> ownPresses;
    std::map<KeyCode, int> ownReleases;
    std::map<int, bool> xtestDevices;
    // After a swallowed NumLock press: the key, and the lock state to keep when
    // it is let go (XKB unlocks a lock on the release of the key that found it set).
    KeyCode numLockHeld = 0;
    bool numLockKept = false;
    int listener = 0;
    int keymapListener = 0;
};

}  // namespace nq::x11
