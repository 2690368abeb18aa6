#include "ime/ime_session.h"

#include <utility>

#include "keys/type_modes.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

// A key the engines do not take, reported so that they know the user acted.
constexpr int kOtherKey = 0xFF;

bool IsModifierKeysym(std::uint32_t keysym) {
    return (keysym >= 0xffe1 && keysym <= 0xffee) || keysym == 0xff7e ||
           (keysym >= 0xfe01 && keysym <= 0xfe0f);  // Shift ... Hyper, Mode_switch, ISO levels
}

}  // namespace

ImeSession::ImeSession(ImeClient& client, Clock& clock, ProgramFiles files)
    : sink(client),
      view(client, clock),
      text(client),
      front(view),
      core(Platform{keys, sink, clipboard, desktop, clock, view, &text}, settings),
      shell(core, settings, front, clock, std::move(files)) {
    core.TypeUnpaced();
}

void ImeSession::Start() {
    shell.Load();
}

bool ImeSession::ProcessKey(std::uint32_t keysym, bool down, std::uint32_t modifiers) {
    text.SetCapsLock((modifiers & ime_mod::Lock) != 0);
    desktop.SetNumLockSeen((modifiers & ime_mod::NumLock) != 0);
    if (IsModifierKeysym(keysym)) {
        return false;  // a modifier alone: nothing the user did to the text
    }
    const int mode = core.Mode();
    const bool typing = mode == kMultiTap || mode == kSingleTap || mode == kSingleTapPlus;
    const auto vk = VkOfKeysym(keysym, typing || mode == kNumbers);
    KeyEvent event;
    event.vk = vk.value_or(kOtherKey);
    event.down = down;
    // Chords with Ctrl, Alt or the logo key are the application's (Ctrl+pad + zooms).
    event.system = (modifiers & (ime_mod::Control | ime_mod::Alt | ime_mod::Super)) != 0;

    if (mode == kNumbers && vk && *vk >= vk::Numpad0 && *vk <= vk::Decimal &&
        (modifiers & ime_mod::NumLock) == 0 && !event.system) {
        // Numbers types the pad's digits whatever NumLock says, as the desktop program
        // keeps NumLock on for it.
        if (down) {
            text.WordUnderWay(0);
            if (*vk == vk::Decimal) {
                text.TypeMark(U'.');
            } else {
                text.TypeChar(static_cast<char32_t>(U'0' + (*vk - vk::Numpad0)));
            }
            text.WordUnderWay(0);
        }
        return true;
    }
    if (vk == vk::NumLock && !down) {
        return false;
    }
    const bool taken = keys.Feed(event);
    if (!taken && down) {
        text.UserActed();  // the application changes its text: what was typed is unknown
    }
    return taken;
}

void ImeSession::FocusIn(WindowId field) {
    desktop.SetField(field);
    text.FocusIn(field);
}

void ImeSession::FocusOut(bool committedByClient) {
    EndInField(committedByClient);
}

void ImeSession::Reset(bool committedByClient) {
    EndInField(committedByClient);
}

void ImeSession::EndInField(bool committedByClient) {
    text.EndInField(committedByClient);
    core.EndWord();
}

}  // namespace nq
