#include "support/fake_user.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace nq::test {

FakeUser::FakeUser(const std::string& display) : dpy(XOpenDisplay(display.c_str())) {}

FakeUser::~FakeUser() {
    if (dpy) {
        XCloseDisplay(dpy);
    }
}

KeyCode FakeUser::Code(const char* xkbName) const {
    XkbDescPtr desc = XkbGetMap(dpy, 0, XkbUseCoreKbd);
    KeyCode code = 0;
    if (desc && XkbGetNames(dpy, XkbKeyNamesMask, desc) == Success) {
        for (int k = desc->min_key_code; k <= desc->max_key_code; ++k) {
            if (std::strncmp(desc->names->keys[k].name, xkbName, XkbKeyNameLength) == 0) {
                code = static_cast<KeyCode>(k);
                break;
            }
        }
    }
    if (desc) {
        XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
    }
    return code;
}

void FakeUser::Down(const char* xkbName) {
    XTestFakeKeyEvent(dpy, Code(xkbName), True, CurrentTime);
    XFlush(dpy);
}

void FakeUser::Up(const char* xkbName) {
    XTestFakeKeyEvent(dpy, Code(xkbName), False, CurrentTime);
    XFlush(dpy);
}

namespace {

struct PressCount {
    KeyCode code = 0;
    int presses = 0;
};

void CountPress(XPointer data, XRecordInterceptData* record) {
    auto* count = reinterpret_cast<PressCount*>(data);
    // A recorded device event is the wire event: its type, then its key code.
    if (record->category == XRecordFromServer && record->data_len > 0 &&
        (record->data[0] & 0x7f) == KeyPress && record->data[1] == count->code) {
        ++count->presses;
    }
    XRecordFreeData(record);
}

}  // namespace

int FakeUser::Hold(const char* xkbName, int ms) {
    // Auto-repeats are made inside the server, after the point where XInput's
    // raw events are reported: the RECORD extension sees them.
    Display* control = XOpenDisplay(DisplayString(dpy));
    Display* data = XOpenDisplay(DisplayString(dpy));
    PressCount count{Code(xkbName), 0};
    XRecordRange* range = XRecordAllocRange();
    XRecordContext context = 0;
    if (control && data && range) {
        range->device_events.first = KeyPress;
        range->device_events.last = KeyPress;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        XSync(control, False);
    }
    const bool recording = context && XRecordEnableContextAsync(data, context, CountPress,
                                                                reinterpret_cast<XPointer>(&count));
    const auto pump = [&](int forMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
        do {
            if (recording) {
                XRecordProcessReplies(data);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end);
    };
    Down(xkbName);
    pump(ms);
    Up(xkbName);
    Sync();
    pump(500);  // presses held back by a frozen keyboard come later
    if (recording) {
        XRecordDisableContext(control, context);
        XSync(control, False);
        XRecordProcessReplies(data);
    }
    if (context) {
        XRecordFreeContext(control, context);
    }
    if (range) {
        XFree(range);
    }
    for (Display* d : {control, data}) {
        if (d) {
            XCloseDisplay(d);
        }
    }
    return recording ? count.presses : -1;
}

namespace {

unsigned LockedMods(Display* dpy) {
    XkbStateRec state{};
    XkbGetState(dpy, XkbUseCoreKbd, &state);
    return state.locked_mods;
}

}  // namespace

bool FakeUser::NumLockOn() {
    return (LockedMods(dpy) & XkbKeysymToModifiers(dpy, XK_Num_Lock)) != 0;
}

void FakeUser::SetNumLock(bool on) {
    const unsigned mask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    XkbLockModifiers(dpy, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(dpy, False);
}

bool FakeUser::CapsLockOn() {
    return (LockedMods(dpy) & LockMask) != 0;
}

void FakeUser::SetCapsLock(bool on) {
    XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(dpy, False);
}

void FakeUser::LockGroup(int group) {
    XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(dpy, False);
}

}  // namespace nq::test
