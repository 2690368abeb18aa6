#include "platform/x11/x11_spare_keys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XKBgeom.h>

#include <algorithm>
#include <memory>

#include "platform/x11/x11_error_trap.h"

namespace nq::x11 {

namespace {

struct FreeDesc {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, XkbAllComponentsMask, True); }
};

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
// after it started reaches its text input (our Space types) but not its key
// handling (our BackSpace does nothing). Setting the
// server's geometry to what it already is changes nothing, yet tells every XKB
// client of a new keyboard. Without a geometry there is nothing to set again.
void AnnounceNewKeyboard(Display* dpy) {
    const std::unique_ptr<XkbDescRec, FreeDesc> desc(XkbAllocKeyboard());
    if (!desc || XkbGetGeometry(dpy, desc.get()) != Success || desc->geom == nullptr) {
        return;
    }
    XkbSetGeometry(dpy, XkbUseCoreKbd, desc->geom);
}

// Holds the other clients off from reading the keymap to writing it back, so that
// a change of theirs made in between (an xmodmap of a key in our range) is not undone.
class ServerGrab {
  public:
    explicit ServerGrab(Display* dpy) : dpy(dpy) { XGrabServer(dpy); }
    ~ServerGrab() {
        XUngrabServer(dpy);
        XFlush(dpy);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

  private:
    Display* dpy;
};

// Gives each key its keysym (NoSymbol empties it) in one request; false when the
// keymap could not be read. Every keymap change reaches each client as one notice
// of the keys it changed, which Xlib fetches only when the client next looks a
// key up, and a notice that comes in while it fetches an earlier one is dropped
// with it: Writer (own toolkit) then ignored our BackSpace for good when its
// notice came second. One request over the whole range of our keys is one notice
// that no fetch can outrun. The keys in between are not ours: they are written
// back as the server has them, through XKB, which keeps their key types.
bool WriteKeys(Display* dpy, const std::map<KeyCode, KeySym>& keys) {
    if (keys.empty()) {
        return true;
    }
    const ServerGrab grab(dpy);
    const std::unique_ptr<XkbDescRec, FreeDesc> desc(
        XkbGetMap(dpy, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd));
    if (!desc) {
        return false;
    }
    for (const auto& [code, sym] : keys) {
        if (sym == NoSymbol) {
            XkbChangeTypesOfKey(desc.get(), code, 0, XkbGroup1Mask, nullptr, nullptr);
            continue;
        }
        int oneLevel = XkbOneLevelIndex;
        if (XkbChangeTypesOfKey(desc.get(), code, 1, XkbGroup1Mask, &oneLevel, nullptr) ==
                Success &&
            XkbKeyNumSyms(desc.get(), code) == 1) {
            XkbKeySymsPtr(desc.get(), code)[0] = sym;
        }
    }
    XkbMapChangesRec changes{};
    changes.changed = XkbKeySymsMask;
    changes.first_key_sym = keys.begin()->first;
    changes.num_key_syms =
        static_cast<unsigned char>(keys.rbegin()->first - keys.begin()->first + 1);
    return XkbChangeMap(dpy, desc.get(), &changes) == True;
}

}  // namespace

SpareKeys::SpareKeys(Connection& connection, Keymap& keymap, std::vector<KeySym> syms,
                     std::vector<KeySym> optional, std::function<bool(KeySym)> wanted)
    : connection(connection),
      keymap(keymap),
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
            written[code] = sym;
            bound[sym] = code;
            boundByUs.push_back(code);
            break;
        }
    }
    if (!WriteKeys(connection.Dpy(), written)) {
        for (const auto& [code, sym] : written) {
            bound.erase(sym);
            boundByUs.erase(std::remove(boundByUs.begin(), boundByUs.end(), code), boundByUs.end());
        }
        written.clear();
    }
    if (!written.empty()) {
        AnnounceNewKeyboard(connection.Dpy());
        trap.Sync();
        RefreshNumLock(connection.Dpy(), keymap.NumLockMask());
        XFlush(connection.Dpy());
    }
}

}  // namespace nq::x11
