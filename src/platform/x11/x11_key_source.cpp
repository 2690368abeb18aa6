#include "platform/x11/x11_key_source.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

#include "platform/virtual_keys.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_virtual_keys.h"

namespace nq::x11 {

namespace {

constexpr const char* kAlwaysKeys[] = {"KP0",  "KP1",  "KP2",  "KP3",  "KP4",  "KP5",  "KP6",
                                       "KP7",  "KP8",  "KP9",  "KPMU", "KPAD", "KPSU", "KPDL",
                                       "KPDV", "KPEN", "FK01", "FK12", "NMLK"};
constexpr const char* kTypingKeys[] = {"SPCE", "BKSP", "RTRN"};

}  // namespace

X11KeySource::X11KeySource(Connection& connection, Keymap& keymap, NumLockLock& numLock)
    : connection(connection), keymap(keymap), numLock(numLock) {
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
    keymapListener = keymap.OnChange([this] { OnKeymapChanged(); });
}

X11KeySource::~X11KeySource() {
    Remove();
    keymap.RemoveOnChange(keymapListener);
    connection.RemoveListener(listener);
}

std::map<KeyCode, std::string> X11KeySource::WantedKeys() {
    std::map<KeyCode, std::string> keys;
    auto add = [&](const char* name) {
        if (const KeyCode code = keymap.CodeOfName(name)) {
            keys.emplace(code, name);
        }
    };
    for (const char* name : kAlwaysKeys) {
        add(name);
    }
    if (typingKeysWanted) {
        for (const char* name : kTypingKeys) {
            add(name);
        }
    }
    return keys;
}

std::vector<unsigned> X11KeySource::GrabbedCombinations(unsigned own) const {
    // With and without CapsLock and NumLock; Shift, Ctrl and Alt combinations are
    // left to the applications, but for the ones of our own.
    std::vector<unsigned> combinations;
    for (const unsigned mods : {0u, unsigned(LockMask), numLockMask, numLockMask | LockMask}) {
        combinations.push_back(mods | own);
    }
    return combinations;
}

void X11KeySource::GrabKey(KeyCode code, unsigned own) {
    for (const unsigned mods : GrabbedCombinations(own)) {
        XGrabKey(connection.Dpy(), code, mods, connection.Root(), False, GrabModeAsync,
                 GrabModeSync);
    }
}

void X11KeySource::UngrabKey(KeyCode code, unsigned own) {
    for (const unsigned mods : GrabbedCombinations(own)) {
        XUngrabKey(connection.Dpy(), code, mods, connection.Root());
    }
}

void X11KeySource::GrabKey(KeyCode code) {
    GrabKey(code, 0);
    if (ownModifiers != 0) {
        GrabKey(code, ownModifiers);
    }
}

void X11KeySource::UngrabKey(KeyCode code) {
    UngrabKey(code, 0);
    if (ownModifiers != 0) {
        UngrabKey(code, ownModifiers);
    }
}

void X11KeySource::SetOwnModifiers(unsigned mask) {
    mask &= ~(numLockMask | LockMask);
    if (mask == ownModifiers) {
        return;
    }
    // Requests only, no round trip: the sink's key events that follow on this
    // connection find the grabs in place. The new ones are made before the old ones
    // go, so that no key falls between. A combination another client holds is not
    // ours, as before (the error is ignored).
    for (const auto& [code, name] : grabbed) {
        if (mask != 0) {
            GrabKey(code, mask);
        }
        if (ownModifiers != 0) {
            UngrabKey(code, ownModifiers);
        }
    }
    ownModifiers = mask;
}

bool X11KeySource::Grab(const std::map<KeyCode, std::string>& keys) {
    ErrorTrap trap(connection.Dpy());
    for (const auto& [code, name] : keys) {
        if (!grabbed.count(code)) {
            GrabKey(code);
        }
        grabbed[code] = name;
    }
    return trap.Sync() == 0;
}

void X11KeySource::UngrabAll() {
    ErrorTrap trap(connection.Dpy());
    for (const auto& [code, name] : grabbed) {
        UngrabKey(code);
    }
    grabbed.clear();
    trap.Sync();
}

bool X11KeySource::Install(Handler newHandler) {
    const Connection::CallBatch batch(connection);
    if (installed) {
        handler = std::move(newHandler);
        return true;
    }
    Display* dpy = connection.Dpy();
    numLockMask = keymap.NumLockMask();
    if (!Grab(WantedKeys())) {
        UngrabAll();  // part of the keys is someone else's: take none of them
        return false;
    }
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy, True, &supported);

    XkbSelectEventDetails(dpy, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                          XkbModifierBaseMask | XkbModifierLockMask);

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    XISelectEvents(dpy, connection.Root(), &mask, 1);
    XFlush(dpy);

    handler = std::move(newHandler);
    installed = true;
    return true;
}

void X11KeySource::Remove() {
    const Connection::CallBatch batch(connection);
    if (!installed) {
        return;
    }
    installed = false;
    handler = nullptr;  // a running handler holds its own copy
    UngrabAll();
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
    XISelectEvents(connection.Dpy(), connection.Root(), &mask, 1);
    XFlush(connection.Dpy());
}

void X11KeySource::SetTypingKeysWanted(bool wanted) {
    const Connection::CallBatch batch(connection);
    if (wanted == typingKeysWanted) {
        return;
    }
    typingKeysWanted = wanted;
    if (!installed) {
        return;
    }
    if (wanted) {
        // A typing key that another program holds is simply not ours to take.
        Grab(WantedKeys());
        return;
    }
    ErrorTrap trap(connection.Dpy());
    for (const char* name : kTypingKeys) {
        const KeyCode code = keymap.CodeOfName(name);
        if (code && grabbed.count(code)) {
            UngrabKey(code);
            grabbed.erase(code);
        }
    }
    trap.Sync();
}

void X11KeySource::WithoutGrab(KeyCode code, const std::function<void()>& send) {
    const bool held = grabbed.count(code) != 0;
    ErrorTrap trap(connection.Dpy());
    if (held) {
        UngrabKey(code);
    }
    send();
    if (held) {
        GrabKey(code);
    }
    trap.Sync();
}

void X11KeySource::OnKeymapChanged() {
    if (!installed) {
        return;
    }
    numLockMask = keymap.NumLockMask();
    const auto wanted = WantedKeys();
    if (wanted == grabbed) {
        return;  // our own spare keys, or a change that moved none of our keys
    }
    UngrabAll();
    Grab(wanted);
}

void X11KeySource::OnEvent(XEvent& event) {
    if (event.type == KeyPress) {
        OnKeyPress(event.xkey);
    } else if (event.type == connection.XkbEventBase()) {
        OnXkbState(event);
    } else if (event.type == GenericEvent && event.xcookie.extension == connection.XiOpcode() &&
               event.xcookie.data) {
        switch (event.xcookie.evtype) {
            case XI_RawKeyRelease:
                OnRawRelease(event);
                break;
            case XI_RawKeyPress:
                OnRawPress(event);
                break;
            case XI_RawButtonPress:
                OnRawButton(event);
                break;
            default:
                break;
        }
    }
}

void X11KeySource::OnKeyPress(const XKeyEvent& key) {
    bool swallow = false;
    const auto found = grabbed.find(static_cast<KeyCode>(key.keycode));
    const bool isNumLock = found != grabbed.end() && found->second == "NMLK";
    const unsigned lockChanges = numLock.Changes();
    if (installed && handler && found != grabbed.end()) {
        const bool numLockOn = (key.state & numLockMask) != 0;
        KeyEvent event{XkbNameToVk(found->second.c_str(), numLockOn), true, false, false};
        Handler run = handler;  // the handler may remove the hook (F12)
        try {
            swallow = run(event);
        } catch (...) {
            swallow = false;
        }
    }
    if (isNumLock) {
        // A swallowed NumLock press must not toggle the lock, as on other
        // desktops: the lock stays as it was before the press unless the handler
        // set it, now and when the key is let go (XKB unlocks a lock on the
        // release of the key that found it set).
        numLockHeld = swallow ? found->first : 0;
        if (swallow) {
            const bool before = (key.state & numLockMask) != 0;
            numLockKept = numLock.Changes() != lockChanges ? numLock.IsOn() : before;
            if (numLock.IsOn() != numLockKept) {
                XkbLockModifiers(connection.Dpy(), XkbUseCoreKbd, numLockMask,
                                 numLockKept ? numLockMask : 0);
            }
        }
    }
    // Exactly one answer per frozen press. Ending the grab swallows the press and
    // thaws the keyboard at once; AsyncKeyboard would keep the grab until the key
    // is let go and take every key typed meanwhile.
    if (swallow) {
        XUngrabKeyboard(connection.Dpy(), key.time);
    } else {
        XAllowEvents(connection.Dpy(), ReplayKeyboard, key.time);
    }
    XFlush(connection.Dpy());
}

void X11KeySource::OnXkbState(const XEvent& event) {
    const auto& any = reinterpret_cast<const XkbAnyEvent&>(event);
    if (any.xkb_type != XkbStateNotify || numLockHeld == 0) {
        return;
    }
    const auto& state = reinterpret_cast<const XkbStateNotifyEvent&>(event);
    if (state.keycode != numLockHeld || state.event_type != KeyRelease) {
        return;
    }
    numLockHeld = 0;
    const bool locked = (state.locked_mods & numLockMask) != 0;
    if (locked != numLockKept) {
        XkbLockModifiers(connection.Dpy(), XkbUseCoreKbd, numLockMask,
                         numLockKept ? numLockMask : 0);
        XFlush(connection.Dpy());
    }
}

bool X11KeySource::IsXTestDevice(int deviceId) {
    const auto found = xtestDevices.find(deviceId);
    if (found != xtestDevices.end()) {
        return found->second;
    }
    bool xtest = false;
    int count = 0;
    ErrorTrap trap(connection.Dpy());
    if (XIDeviceInfo* info = XIQueryDevice(connection.Dpy(), deviceId, &count)) {
        xtest = count > 0 && info->name && std::strstr(info->name, "XTEST") != nullptr;
        XIFreeDeviceInfo(info);
    }
    xtestDevices[deviceId] = xtest;
    return xtest;
}

bool X11KeySource::IsOwn(std::map<KeyCode, int>& own, KeyCode code, int deviceId) {
    if (!IsXTestDevice(deviceId)) {
        return false;
    }
    const auto found = own.find(code);
    if (found == own.end()) {
        return false;
    }
    if (--found->second == 0) {
        own.erase(found);
    }
    return true;
}

void X11KeySource::Report(const KeyEvent& event) {
    if (!installed || !handler) {
        return;
    }
    Handler run = handler;
    try {
        run(event);
    } catch (...) {
    }
}

void X11KeySource::OnRawPress(const XEvent& event) {
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    const auto code = static_cast<KeyCode>(raw->detail);
    if (IsOwn(ownPresses, code, raw->sourceid) || grabbed.count(code) != 0) {
        return;  // our own key, or one the grab reports itself
    }
    const int vk = KeysymToVk(keymap.BaseKeysym(code, 0));
    KeyEvent pressed{vk < 0 ? 0 : vk, true, false, IsXTestDevice(raw->sourceid)};
    pressed.reportOnly = true;
    Report(pressed);
}

void X11KeySource::OnRawButton(const XEvent& event) {
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    int vk = 0;
    switch (raw->detail) {
        case 1:
            vk = vk::LButton;
            break;
        case 2:
            vk = vk::MButton;
            break;
        case 3:
            vk = vk::RButton;
            break;
        case 8:
            vk = vk::XButton1;
            break;
        case 9:
            vk = vk::XButton2;
            break;
        default:
            return;  // the wheel: it scrolls, the caret stays
    }
    KeyEvent pressed{vk, true, false, IsXTestDevice(raw->sourceid)};
    pressed.reportOnly = true;
    Report(pressed);
}

void X11KeySource::OnRawRelease(const XEvent& event) {
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    const auto code = static_cast<KeyCode>(raw->detail);
    if (IsOwn(ownReleases, code, raw->sourceid)) {
        return;  // our own key: never reported back
    }
    int vk = 0;
    if (const auto found = grabbed.find(code); found != grabbed.end()) {
        vk = XkbNameToVk(found->second.c_str(), true);
    } else {
        vk = KeysymToVk(keymap.BaseKeysym(code, 0));
    }
    Report(KeyEvent{vk < 0 ? 0 : vk, false, false, IsXTestDevice(raw->sourceid)});
}

}  // namespace nq::x11
