/*
 * Keeps the map from keysym to spare keycode that CodeFor looks up. Bind fills it on construction
 * and again on each keymap change: it keeps keys that still fit, then adopts keys that already
 * type the keysym, then takes empty ones. The new bindings go out in one write, and the map is
 * corrected if that write fails. The destructor empties the keys this object bound itself.
 */
#include "platform/x11/x11_spare_keys.h"

#include <algorithm>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_keymap_write.h"

namespace nq::x11 {

SpareKeys::SpareKeys(Connection& connection, Keymap& keymap, KeyboardGuard& guard,
                     std::vector<KeySym> syms, std::vector<KeySym> optional,
                     std::function<bool(KeySym)> wanted)
    : connection(connection),
      keymap(keymap),
      guard(guard),
      syms(std::move(syms)),
      optional(std::move(optional)),
      wanted(std::move(wanted)) {
    Bind();
    keymapListener = keymap.OnChange([this] { Bind(); });
}

SpareKeys::~SpareKeys() {
    keymap.RemoveOnChange(keymapListener);
    ErrorTrap trap(connection.Dpy());
    std::map<KeyCode, KeySym> emptied;
    // A key is emptied only if we bound it and it still holds just our keysym. Adopted keys, and
    // keys someone has changed since, stay as they are.
    for (const auto& [sym, code] : bound) {
        const bool ours = std::find(boundByUs.begin(), boundByUs.end(), code) != boundByUs.end();
        if (ours && keymap.HoldsOnly(code, sym)) {
            emptied[code] = NoSymbol;
        }
    }
    WriteKeys(connection.Dpy(), emptied);
    if (!emptied.empty()) {
        AnnounceNewKeyboard(connection.Dpy());
    }
    trap.Sync();
    RefreshNumLock(connection.Dpy(), keymap.NumLockMask());
    XFlush(connection.Dpy());
}

KeyCode SpareKeys::CodeFor(KeySym sym) const {
    const auto found = bound.find(sym);
    return found == bound.end() ? 0 : found->second;
}

KeyCode SpareKeys::BoundBefore(KeySym sym) {
    // Never the keys we grab: a press on those would come back to us.
    static constexpr const char* kGrabbedNames[] = {"SPCE", "BKSP", "RTRN", "KPEN"};
    for (const KeyCode code : keymap.CodesHoldingOnly(sym)) {
        const std::string name = keymap.NameOf(code);
        const bool grabbed = std::any_of(std::begin(kGrabbedNames), std::end(kGrabbedNames),
                                         [&](const char* g) { return name == g; });
        const bool taken = std::any_of(bound.begin(), bound.end(),
                                       [&](const auto& entry) { return entry.second == code; });
        if (!grabbed && !taken) {
            return code;
        }
    }
    return 0;
}

void SpareKeys::Bind() {
    std::vector<KeyCode> free;
    bool freeRead = false;
    ErrorTrap trap(connection.Dpy());
    std::map<KeyCode, KeySym> written;
    std::vector<KeySym> needed = syms;
    for (const KeySym sym : optional) {
        // An optional keysym that is already bound stays needed even when wanted no longer asks
        // for it.
        if (bound.count(sym) != 0 || (wanted && wanted(sym))) {
            needed.push_back(sym);
        }
    }
    for (const KeySym sym : needed) {
        auto found = bound.find(sym);
        if (found != bound.end() && keymap.HoldsOnly(found->second, sym)) {
            continue;  // still ours (the change was ours, or left our keys alone)
        }
        if (found != bound.end()) {
            // Dropped first, so that the old key does not count as taken in the search below. If
            // no key is found, CodeFor gives 0.
            bound.erase(found);
        }
        if (const KeyCode reused = BoundBefore(sym)) {
            bound[sym] = reused;
            continue;
        }
        if (!freeRead) {
            free = keymap.EmptyCodes();
            freeRead = true;
        }
        // Take the highest free key: low codes are where real keyboards grow.
        while (!free.empty()) {
            // With 93, 97 and 120 in free, the first keysym gets 120 and the next one 97.
            const KeyCode code = free.back();
            free.pop_back();
            // The keymap may show a key as empty that bound still lists for a keysym later in this
            // loop.
            const bool taken = std::any_of(bound.begin(), bound.end(),
                                           [&](const auto& entry) { return entry.second == code; });
            if (taken) {
                continue;
            }
            written[code] = sym;
            guard.Binding(code, sym);
            bound[sym] = code;
            boundByUs.push_back(code);
            break;
        }
    }
    if (!WriteKeys(connection.Dpy(), written)) {
        // Forget the keys of the failed write, or CodeFor would hand out keys that do not type
        // their keysym.
        for (const auto& [code, sym] : written) {
            bound.erase(sym);
            boundByUs.erase(std::remove(boundByUs.begin(), boundByUs.end(), code), boundByUs.end());
        }
        written.clear();
    }
    // Bind also runs on the keymap change that its own write causes. When the keys then hold their
    // keysyms, nothing is written and the round ends here instead of announcing again.
    if (!written.empty()) {
        AnnounceNewKeyboard(connection.Dpy());
        trap.Sync();
        RefreshNumLock(connection.Dpy(), keymap.NumLockMask());
        XFlush(connection.Dpy());
    }
}

}  // namespace nq::x11
