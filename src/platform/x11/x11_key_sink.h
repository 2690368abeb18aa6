#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "platform/key_sink.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_key_pacing.h"
#include "platform/x11/x11_key_source.h"
#include "platform/x11/x11_keyboard_guard.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_keys_handled_wait.h"
#include "platform/x11/x11_num_lock.h"
#include "platform/x11/x11_spare_keys.h"

namespace nq::x11 {

// Types into the focused window with XTEST. Space, BackSpace and Return go out on
// spare keys so that our own grabs never take them back; NumLock is toggled
// through XKB, as a press of it would do, without a key event anyone could grab.
// Keys go out paced (see KeyPacing): the server holds a key back when the window
// in front would drop it or take it out of order. Only a character after a
// command in a window that runs commands late waits here, until the commands
// are seen to have run (KeysHandledWait).
// A modifier goes down only together with the key it modifies, after that key's
// wait: a Shift or Ctrl of ours held down while the server waits would apply to
// the user's keys pressed meanwhile, which then escape our grabs (a keypad key
// with Shift is a selecting arrow in the window in front). While ours are down,
// the key source takes the keys with them too.
class X11KeySink : public KeySink {
  public:
    X11KeySink(Connection& connection, Keymap& keymap, X11KeySource& source, NumLockLock& numLock,
               X11Desktop& desktop, KeyboardGuard& guard);

    void SendKey(int vk, int flags) override;
    int VkKeyScan(char32_t c) const override;
    // On a spare key bound to the character's keysym (see SpareKeys).
    bool TypeCharacter(char32_t c) override;
    // In LibreOffice windows: their main thread is not asleep in its event loop.
    bool TargetBusy() override;

  private:
    struct HeldModifier {
        KeyCode code;
        KeySym sym;
    };
    // The core modifier mask of our modifiers that are down in the server.
    unsigned OwnModifierMask() const;
    // The key and modifiers that type sym in the group with at most Shift, through a
    // virtual-key code whose key is that key again; nothing when none does.
    std::optional<Keymap::KeyForSym> PlainKey(KeySym sym, int group) const;
    // Sends one key event after the server has waited delayMs.
    void Send(KeyCode code, KeySym sym, bool down, int delayMs);
    // The wait before a key event, as the pacing sees it.
    int DelayBefore(KeyCode code, KeySym sym, bool down);

    Connection& connection;
    Keymap& keymap;
    X11KeySource& source;
    NumLockLock& numLock;
    X11Desktop& desktop;
    KeyboardGuard& guard;
    SpareKeys spares;
    KeysHandledWait handled;
    KeyPacing pacing;
    bool controlDown = false;
    std::vector<HeldModifier> heldModifiers;  // pressed by the caller, not yet sent
    std::vector<HeldModifier> downModifiers;  // sent, not yet released
};

}  // namespace nq::x11
