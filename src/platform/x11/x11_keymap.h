#pragma once

#include <X11/XKBlib.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace nq::x11 {

// The server's XKB keymap as we last read it, read again after every keymap
// change; the ones who depend on it hear of each change.
class Keymap {
  public:
    struct KeyForSym {
        KeyCode code = 0;
        unsigned mods = 0;  // core modifier mask that the key needs for the keysym
    };

    explicit Keymap(Connection& connection);
    ~Keymap();
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    // Called after each keymap change (setxkbmap, xmodmap, our own spare keys).
    int OnChange(std::function<void()> listener);
    void RemoveOnChange(int id) { listeners.erase(id); }

    // The key with this XKB name ("KP5", "SPCE"), or one of its aliases; 0 if none.
    KeyCode CodeOfName(const char* name);
    // The XKB name of a key, "" when unnamed.
    std::string NameOf(KeyCode code);
    // The keys that type sym in the group, those needing the fewest modifiers first.
    std::vector<KeyForSym> FindAll(KeySym sym, int group);
    std::optional<KeyForSym> Find(KeySym sym, int group);
    // The keysym a key types without modifiers in the group.
    KeySym BaseKeysym(KeyCode code, int group);
    // A key that types sym without modifiers, else any key that has it; 0 if none.
    KeyCode CodeOfKeysym(KeySym sym, int group);
    // Keys with no keysym at all, free for our own use.
    std::vector<KeyCode> EmptyCodes();
    // The keys that type exactly sym and nothing else.
    std::vector<KeyCode> CodesHoldingOnly(KeySym sym);
    // Whether a key types exactly sym and nothing else.
    bool HoldsOnly(KeyCode code, KeySym sym);

    // The current keyboard group (0-based) and its count.
    int CurrentGroup();
    // The mask of the modifier that NumLock locks (Mod2 on most keymaps).
    unsigned NumLockMask();

  private:
    XkbDescPtr Desc();
    void OnEvent(XEvent& event);

    Connection& connection;
    struct Free {
        void operator()(XkbDescPtr desc) const {
            XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
        }
    };
    std::unique_ptr<XkbDescRec, Free> desc;
    bool stale = true;
    int listener = 0;
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
};

}  // namespace nq::x11
