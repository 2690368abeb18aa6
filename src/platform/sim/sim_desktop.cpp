/*
 * Simulates a desktop with windows, a keyboard and a clipboard. Key events from the user and from
 * the program meet in Deliver, which offers them to the installed handler and passes on what is
 * not swallowed to Apply. Apply keeps the modifier and lock states and edits the text field of the
 * foreground window. VkKeyScan goes the other way, from a character to the key that types it,
 * using the same key tables as CharOf.
 */
#include "platform/sim/sim_desktop.h"

#include <cctype>
#include <string_view>

#include "platform/virtual_keys.h"

namespace nq::sim {

namespace {

// The punctuation keys of a US keyboard: key, character, character with Shift.
struct OemKey {
    int vk;
    char plain;
    char shifted;
};
constexpr OemKey kOemKeys[] = {
    {186, ';', ':'},  {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'},
    {190, '.', '>'},  {191, '/', '?'}, {192, '`', '~'},  {219, '[', '{'},
    {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
};
// Indexed by digit: position 2 holds '@', the character of Shift+2.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

}  // namespace

SimDesktop::SimDesktop(SimClock& clock) : clipboard(clock), clock(clock) {
    // Looks up the foreground window at each call, so it follows changes of focus. It captures
    // this, so the desktop must stay at its address while the clipboard can call it.
    clipboard.selection = [this]() -> std::optional<std::string> {
        const auto found = windows.find(foreground);
        if (found == windows.end() || !found->second.selectionReadable) {
            return std::nullopt;
        }
        return found->second.field.Selected();
    };
    layoutNames[kEnglishUS] = "English (United States)";
    layoutNames[kEnglishUK] = "English (United Kingdom)";
    layoutNames[kHebrew] = "Hebrew";
}

WindowId SimDesktop::AddWindow(const std::string& className, LayoutId layout) {
    const WindowId id = nextWindow++;
    windows[id] = Window{className, layout, {}, true, false};
    // Zero stands for no foreground window; the first window added takes that place and later ones
    // leave it alone.
    if (foreground == 0) {
        foreground = id;
    }
    return id;
}

void SimDesktop::UserKeyDown(int vk, bool withAlt) {
    Deliver({vk, true, withAlt || alt, false});
}

void SimDesktop::UserKeyUp(int vk) {
    // Alt counts as held during the release of another key, but not during its own.
    Deliver({vk, false, alt && vk != vk::Menu, false});
}

void SimDesktop::UserClick(std::size_t caretAt) {
    // The handler hears of the click before the caret moves, so it still finds the old position.
    UserButton();
    Field().Set(Field().Text(), caretAt);
}

void SimDesktop::UserButton() {
    if (hook) {
        // Called through a copy, as in Deliver. The result is ignored: a click cannot be
        // swallowed.
        Handler handler = hook;
        handler(KeyEvent{vk::LButton, true, false, false, true});
    }
}

bool SimDesktop::Install(Handler handler) {
    // A failed installation leaves an earlier handler in place.
    if (installFails) {
        return false;
    }
    hook = std::move(handler);
    return true;
}

// Takes the same path as the user's keys, so the handler sees the program's own keys too; the
// final true tells them apart.
void SimDesktop::SendKey(int vk, int flags) {
    const bool down = (flags & vk::KeyUpFlag) == 0;
    Deliver({vk, down, alt && vk != vk::Menu, true});
}

void SimDesktop::Deliver(const KeyEvent& event) {
    if (hook) {
        Handler handler = hook;  // the handler may remove itself (F12)
        // Only a key press can be swallowed. A release reaches the application in any case, so a
        // modifier whose press got through does not stay down.
        if (handler(event) && event.down) {
            return;
        }
    }
    appEvents.push_back(event);
    Apply(event);
}

// The character a key types under the present Shift and lock states, by a US keyboard whatever the
// window's layout; 0 when it types none.
char SimDesktop::CharOf(int vk) const {
    if (vk >= 'A' && vk <= 'Z') {
        // Shift and Caps Lock cancel each other out: with both on, 'A' gives 'a'. Digits and
        // punctuation heed Shift alone.
        const bool upper = shift != capsLock;
        return static_cast<char>(upper ? vk : std::tolower(vk));
    }
    if (vk >= '0' && vk <= '9') {
        return shift ? kShiftedDigits[static_cast<std::size_t>(vk - '0')] : static_cast<char>(vk);
    }
    for (const auto& key : kOemKeys) {
        if (key.vk == vk) {
            return shift ? key.shifted : key.plain;
        }
    }
    if (numLockOn && vk >= vk::Numpad0 && vk <= vk::Numpad9) {
        return static_cast<char>('0' + vk - vk::Numpad0);
    }
    switch (vk) {
        case vk::Space:
            return ' ';
        case vk::Return:
            return '\n';
        case vk::Tab:
            return '\t';
        case vk::Multiply:
            return numLockOn ? '*' : 0;
        case vk::Add:
            return '+';
        case vk::Subtract:
            return '-';
        case vk::Decimal:
            return numLockOn ? '.' : 0;
        case vk::Divide:
            return '/';
        default:
            return 0;
    }
}

// The application's side of a key. Modifiers follow both press and release, while locks and text
// react to the press only.
void SimDesktop::Apply(const KeyEvent& event) {
    switch (event.vk) {
        case vk::Shift:
            shift = event.down;
            return;
        case vk::Control:
            ctrl = event.down;
            return;
        case vk::Menu:
            alt = event.down;
            return;
        default:
            break;
    }
    if (!event.down) {
        return;
    }
    if (event.vk == vk::Capital) {
        capsLock = !capsLock;
        return;
    }
    if (event.vk == vk::NumLock) {
        numLockOn = !numLockOn;
        return;
    }
    auto found = windows.find(foreground);
    // System keys may change the modifier and lock states above but do not reach the text.
    if (found == windows.end() || event.system) {
        return;
    }
    Window& win = found->second;
    SimTextField& field = win.field;
    switch (event.vk) {
        case vk::Left:
            field.Left(shift, ctrl);
            return;
        case vk::Right:
            field.Right(shift, ctrl);
            return;
        case vk::Home:
            field.Home(shift);
            return;
        case vk::End:
            field.End(shift);
            return;
        case vk::Back:
            field.Backspace();
            return;
        case vk::Delete:
            field.Delete();
            return;
        default:
            break;
    }
    if (ctrl) {
        // Copying without a selection leaves the clipboard and its change count as they were. A
        // window that cannot copy does not paste either.
        if (event.vk == vk::KeyC && win.canCopy && field.HasSelection()) {
            clipboard.AppCopy(field.Selected());
        } else if (event.vk == vk::KeyV && win.canCopy) {
            field.Insert(clipboard.AppPasteText());
        } else if (event.vk == vk::KeyA) {
            field.SelectAll();
        }
        // With Ctrl held no character is typed, whether or not the combination is known.
        return;
    }
    if (const char c = CharOf(event.vk); c != 0) {
        field.Insert(std::string(1, c));
    }
}

bool SimDesktop::TargetBusy() {
    // There must be a foreground window: at() throws for an unknown one. The window is free again
    // at busyUntilMs itself.
    return clock.NowMs() < windows.at(foreground).busyUntilMs;
}

// The key is in the low byte and the Shift bit in the byte above; -1 means no key types the
// character. Caps Lock is not considered: 'a' gives plain key 'A', and 'A' the same key with
// Shift.
int SimDesktop::VkKeyScan(char32_t c) const {
    if (c >= 'a' && c <= 'z') {
        return static_cast<int>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
        return (vk::ShiftBit << 8) | static_cast<int>(c);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c);
    }
    // The narrowing to char can turn other characters into a match, as U+0121 into '!', so the
    // range test must hold as well. For '@' the position is 2, which gives key '2' with Shift.
    if (const auto pos = kShiftedDigits.find(static_cast<char>(c));
        c < 128 && pos != std::string_view::npos) {
        return (vk::ShiftBit << 8) | static_cast<int>('0' + pos);
    }
    for (const auto& key : kOemKeys) {
        if (static_cast<char32_t>(key.plain) == c) {
            return key.vk;
        }
        if (static_cast<char32_t>(key.shifted) == c) {
            return (vk::ShiftBit << 8) | key.vk;
        }
    }
    switch (c) {
        case ' ':
            return vk::Space;
        case '\n':
        case '\r':
            return vk::Return;
        case '\t':
            return vk::Tab;
        default:
            return -1;
    }
}

bool SimDesktop::IsOwnWindow(WindowId window) {
    const auto found = windows.find(window);
    return found != windows.end() && found->second.own;
}

std::string SimDesktop::WindowClassName(WindowId window) {
    const auto found = windows.find(window);
    return found == windows.end() ? std::string() : found->second.className;
}

LayoutId SimDesktop::ForegroundLayout() {
    const auto found = windows.find(foreground);
    // Without a foreground window the layout is taken to be US English.
    return found == windows.end() ? kEnglishUS : found->second.layout;
}

std::string SimDesktop::LayoutLanguageName(LayoutId layout) {
    const auto found = layoutNames.find(layout);
    return found == layoutNames.end() ? std::string() : found->second;
}

}  // namespace nq::sim
