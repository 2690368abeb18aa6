#include "platform/x11/x11_keymap_write.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XKBgeom.h>

#include <memory>

namespace nq::x11 {

namespace {

struct FreeDesc {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, XkbAllComponentsMask, True); }
};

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

}  // namespace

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

bool ServerKeyHoldsOnly(Display* dpy, KeyCode code, KeySym sym) {
    const std::unique_ptr<XkbDescRec, FreeDesc> desc(XkbGetMap(dpy, XkbKeySymsMask, XkbUseCoreKbd));
    if (!desc || code < desc->min_key_code || code > desc->max_key_code) {
        return false;
    }
    const int count = XkbKeyNumSyms(desc.get(), code);
    for (int i = 0; i < count; ++i) {
        if (XkbKeySymsPtr(desc.get(), code)[i] != sym) {
            return false;
        }
    }
    return count > 0;
}

}  // namespace nq::x11
