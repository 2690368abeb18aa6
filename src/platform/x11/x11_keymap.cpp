/*
 * Answers questions about which key types what from one cached XKB description of the core
 * keyboard. Events only mark that copy stale and call the registered listeners; the next lookup
 * that goes through Desc() fetches the map again, so a burst of changes costs one read. Searches
 * by keysym rank their hits with Cost(), so a key needing no modifier wins over a shifted one. The
 * current group and the NumLock mask don't come from the cached description but are asked of Xlib
 * at each call.
 */
#include "platform/x11/x11_keymap.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

namespace nq::x11 {

namespace {

bool SameName(const char* keyName, const char* name) {
    // XKB names are four bytes, padded with NULs when shorter and unterminated when full: "SPCE"
    // fills the field, while "KP5" ends at its NUL. The bound keeps the comparison inside the
    // field.
    return std::strncmp(keyName, name, XkbKeyNameLength) == 0;
}

// Ranks the modifiers a key needs: none, Shift alone, then anything else.
int Cost(unsigned mods) {
    if (mods == 0) {
        return 0;
    }
    if (mods == ShiftMask) {
        return 1;
    }
    // Anything beyond plain Shift starts at 3: Mod5 alone costs 2 + 1 = 3, Shift with Mod5 costs 2
    // + 2 = 4.
    return 2 + __builtin_popcount(mods);
}

}  // namespace

Keymap::Keymap(Connection& connection) : connection(connection) {
    // The first mask says which selections to touch and the second their new values, so XKB events
    // selected elsewhere on this connection stay selected.
    XkbSelectEvents(connection.Dpy(), XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
}

Keymap::~Keymap() {
    // The listener captured this, so it has to go before the object does; the connection must
    // therefore outlive the keymap.
    connection.RemoveListener(listener);
}

int Keymap::OnChange(std::function<void()> notify) {
    const int id = nextListener++;
    listeners.emplace(id, std::move(notify));
    return id;
}

void Keymap::OnEvent(XEvent& event) {
    bool changed = false;
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        // A MappingPointer notice concerns only the order of the pointer buttons, so the cached
        // keymap stays valid.
        changed = event.xmapping.request != MappingPointer;
    } else if (event.type == connection.XkbEventBase()) {
        // All XKB events share one event type; xkb_type tells them apart.
        const auto& any = reinterpret_cast<XkbAnyEvent&>(event);
        changed = any.xkb_type == XkbNewKeyboardNotify || any.xkb_type == XkbMapNotify;
    }
    if (!changed) {
        return;
    }
    // Set before the listeners run, so that a lookup made from inside one already reads the new
    // map.
    stale = true;
    // A listener may change the keymap again; the next event tells of that.
    auto current = listeners;
    for (auto& [id, notify] : current) {
        // The loop walks a copy, so a listener may add or remove entries; this check skips one
        // that an earlier listener has just removed.
        if (listeners.count(id)) {
            notify();
        }
    }
}

XkbDescPtr Keymap::Desc() {
    if (stale || !desc) {
        Display* dpy = connection.Dpy();
        XkbDescPtr fresh = XkbGetMap(dpy, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        // If the fetch fails, the earlier description stays in use and stale stays set, so the
        // next call tries again. Success frees the earlier one, so don't keep a pointer from
        // Desc() across events.
        if (fresh) {
            XkbGetNames(dpy, XkbKeyNamesMask | XkbKeyAliasesMask, fresh);
            desc.reset(fresh);
            stale = false;
        }
    }
    return desc.get();
}

KeyCode Keymap::CodeOfName(const char* name) {
    XkbDescPtr d = Desc();
    if (!d || !d->names || !d->names->keys) {
        return 0;
    }
    // An int counter, because max_key_code may be 255 and a KeyCode would wrap to 0 and never end
    // the loop.
    for (int code = d->min_key_code; code <= d->max_key_code; ++code) {
        if (SameName(d->names->keys[code].name, name)) {
            return static_cast<KeyCode>(code);
        }
    }
    for (int i = 0; d->names->key_aliases && i < d->names->num_key_aliases; ++i) {
        if (SameName(d->names->key_aliases[i].alias, name)) {
            // The real name may fill its four bytes without a NUL, so it is copied into a string
            // to gain one.
            return CodeOfName(std::string(d->names->key_aliases[i].real, XkbKeyNameLength).c_str());
        }
    }
    return 0;
}

std::string Keymap::NameOf(KeyCode code) {
    XkbDescPtr d = Desc();
    if (!d || !d->names || !d->names->keys || code < d->min_key_code || code > d->max_key_code) {
        return {};
    }
    const char* name = d->names->keys[code].name;
    return std::string(name, strnlen(name, XkbKeyNameLength));
}

std::vector<Keymap::KeyForSym> Keymap::FindAll(KeySym sym, int group) {
    std::vector<KeyForSym> found;
    XkbDescPtr d = Desc();
    if (!d || sym == NoSymbol) {
        return found;
    }
    for (int code = d->min_key_code; code <= d->max_key_code; ++code) {
        const int groups = XkbKeyNumGroups(d, code);
        if (groups == 0) {
            continue;
        }
        // A group the key lacks wraps round: group 1 on a key with a single group reads group 0,
        // and group 2 on a key with two also reads group 0.
        const int g = group % groups;
        XkbKeyTypePtr type = XkbKeyKeyType(d, code, g);
        const int width = XkbKeyGroupWidth(d, code, g);
        for (int level = 0; level < width; ++level) {
            if (XkbKeySymEntry(d, code, level, g) != sym) {
                continue;
            }
            std::optional<unsigned> mods;
            if (level == 0) {
                // Level 0 is what a key type gives when no map entry matches, so it needs no entry
                // of its own.
                mods = 0;
            }
            for (int i = 0; i < type->map_count; ++i) {
                const XkbKTMapEntryRec& entry = type->map[i];
                // Several modifier sets can lead to one level; the cheapest is kept. Inactive
                // entries are passed over, as their virtual modifiers have no real modifier behind
                // them.
                if (entry.active && entry.level == level &&
                    (!mods || Cost(entry.mods.mask) < Cost(*mods))) {
                    mods = entry.mods.mask;
                }
            }
            // A level that no active entry reaches can't be typed, so the search goes on to the
            // next level. Otherwise the key is listed once, with its lowest reachable level.
            if (mods) {
                found.push_back({static_cast<KeyCode>(code), *mods});
                break;
            }
        }
    }
    // Being stable, the sort leaves keys of equal cost in key code order, which makes the choice
    // in Find() predictable.
    std::stable_sort(found.begin(), found.end(), [](const KeyForSym& a, const KeyForSym& b) {
        return Cost(a.mods) < Cost(b.mods);
    });
    return found;
}

std::optional<Keymap::KeyForSym> Keymap::Find(KeySym sym, int group) {
    const auto found = FindAll(sym, group);
    return found.empty() ? std::nullopt : std::optional<KeyForSym>(found.front());
}

KeySym Keymap::BaseKeysym(KeyCode code, int group) {
    XkbDescPtr d = Desc();
    if (!d || code < d->min_key_code || code > d->max_key_code) {
        return NoSymbol;
    }
    const int groups = XkbKeyNumGroups(d, code);
    // A key without groups has no symbols, and testing for it first also avoids a modulo by zero.
    return groups == 0 ? NoSymbol : XkbKeySymEntry(d, code, 0, group % groups);
}

KeyCode Keymap::CodeOfKeysym(KeySym sym, int group) {
    XkbDescPtr d = Desc();
    if (!d || sym == NoSymbol) {
        return 0;
    }
    for (int code = d->min_key_code; code <= d->max_key_code; ++code) {
        if (BaseKeysym(static_cast<KeyCode>(code), group) == sym) {
            return static_cast<KeyCode>(code);
        }
    }
    // The code returned here may need modifiers, which the result doesn't tell; a caller who must
    // press them needs Find().
    const auto found = Find(sym, group);
    return found ? found->code : 0;
}

std::vector<KeyCode> Keymap::EmptyCodes() {
    std::vector<KeyCode> codes;
    XkbDescPtr d = Desc();
    if (!d) {
        return codes;
    }
    for (int code = d->min_key_code; code <= d->max_key_code; ++code) {
        bool empty = true;
        // Covers every group and level. A key with no symbol slots skips the loop and counts as
        // empty, just like one whose slots all hold NoSymbol.
        for (int i = 0; i < XkbKeyNumSyms(d, code); ++i) {
            if (XkbKeySymsPtr(d, code)[i] != NoSymbol) {
                empty = false;
                break;
            }
        }
        if (empty) {
            codes.push_back(static_cast<KeyCode>(code));
        }
    }
    return codes;
}

std::vector<KeyCode> Keymap::CodesHoldingOnly(KeySym sym) {
    std::vector<KeyCode> codes;
    XkbDescPtr d = Desc();
    for (int code = d ? d->min_key_code : 1; d && code <= d->max_key_code; ++code) {
        if (HoldsOnly(static_cast<KeyCode>(code), sym)) {
            codes.push_back(static_cast<KeyCode>(code));
        }
    }
    return codes;
}

bool Keymap::HoldsOnly(KeyCode code, KeySym sym) {
    XkbDescPtr d = Desc();
    if (!d || code < d->min_key_code || code > d->max_key_code) {
        return false;
    }
    const int count = XkbKeyNumSyms(d, code);
    // Without this, a key with no slots would pass the loop below unchecked and seem to hold any
    // keysym.
    if (count == 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (XkbKeySymsPtr(d, code)[i] != sym) {
            return false;
        }
    }
    return true;
}

int Keymap::CurrentGroup() {
    XkbStateRec state{};
    if (XkbGetState(connection.Dpy(), XkbUseCoreKbd, &state) != Success) {
        // When the state can't be read, the first group is assumed.
        return 0;
    }
    return state.group;
}

unsigned Keymap::NumLockMask() {
    const unsigned mask = XkbKeysymToModifiers(connection.Dpy(), XK_Num_Lock);
    // Zero means that no modifier carries Num_Lock; Mod2 is then assumed, so callers get a nonzero
    // mask.
    return mask ? mask : Mod2Mask;
}

}  // namespace nq::x11
