#include "platform/x11/x11_spare_keys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XKBgeom.h>

#include <algorithm>
#include <memory>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

namespace {

// Qt applications rebuild their keyboard state on a keymap change and forget a
// locked NumLock until the lock state next changes: the pad then moves their caret
// instead of typing digits. Locking NumLock off and on again lets them see it.
void RefreshNumLock(Display* dpy, unsigned mask) {
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(dpy, XkbUseCoreKbd, &state) != Success ||
        (state.locked_mods & mask) == 0) {
        return;
    }
    XkbLockModifiers(dpy, XkbUseCoreKbd, mask, 0);
    XkbLockModifiers(dpy, XkbUseCoreKbd, mask, mask);
}

// Chromium keeps its own copy of the keymap for the keys' meanings (DOM key, key
// code) and reads it again only when told of a new keyboard: a binding changed
// with XChangeKeyboardMapping after it started reaches its text input (our Space
// types) but not its key handling (our BackSpace does nothing). Setting the
// server's geometry to what it already is changes nothing, yet tells every XKB
// client of a new keyboard. Without a geometry there is nothing to set again.
void AnnounceNewKeyboard(Display* dpy) {
    struct Free {
        void operator()(XkbDescPtr desc) const {
            XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
        }
    };
    const std::unique_ptr<XkbDescRec, Free> desc(XkbAllocKeyboard());
    if (!desc || XkbGetGeometry(dpy, desc.get()) != Success || desc->geom == nullptr) {
        return;
    }
    XkbSetGeometry(dpy, XkbUseCoreKbd, desc->geom);
}

}  // namespace

SpareKeys::SpareKeys(Connection& connection, Keymap& keymap, std::vector<KeySym> syms)
    : connection(connection), keymap(keymap), syms(std::move(syms)) {
    Bind();
    keymapListener = keymap.OnChange([this] { Bind(); });
}

SpareKeys::~SpareKeys() {
    keymap.RemoveOnChange(keymapListener);
    ErrorTrap trap(connection.Dpy());
    KeySym none = NoSymbol;
    bool changed = false;
    for (const auto& [sym, code] : bound) {
        const bool ours = std::find(boundByUs.begin(), boundByUs.end(), code) != boundByUs.end();
        if (ours && keymap.HoldsOnly(code, sym)) {
            XChangeKeyboardMapping(connection.Dpy(), code, 1, &none, 1);
            changed = true;
        }
    }
    if (changed) {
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
    bool changed = false;
    for (const KeySym sym : syms) {
        auto found = bound.find(sym);
        if (found != bound.end() && keymap.HoldsOnly(found->second, sym)) {
            continue;  // still ours (the change was ours, or left our keys alone)
        }
        if (found != bound.end()) {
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
            const KeyCode code = free.back();
            free.pop_back();
            const bool taken = std::any_of(bound.begin(), bound.end(),
                                           [&](const auto& entry) { return entry.second == code; });
            if (taken) {
                continue;
            }
            KeySym one = sym;
            XChangeKeyboardMapping(connection.Dpy(), code, 1, &one, 1);
            bound[sym] = code;
            boundByUs.push_back(code);
            changed = true;
            break;
        }
    }
    if (changed) {
        AnnounceNewKeyboard(connection.Dpy());
        trap.Sync();
        RefreshNumLock(connection.Dpy(), keymap.NumLockMask());
        XFlush(connection.Dpy());
    }
}

}  // namespace nq::x11
