#include "capture/keyb_hook.h"

#include <string>

#include "platform/log_sink.h"
#include "platform/virtual_keys.h"

namespace nq {

KeybHook::KeybHook(KeySource& keys, KeyBuffer& buffer, KeybState& state, TypeModeSwitch& modes,
                   NumLock& numLock, KeystrokeOutput& output, KeyPump& pump, KeypadView& view,
                   Desktop& desktop, KeypadTables& tables, Clock& clock)
    : keys(keys),
      buffer(buffer),
      state(state),
      modes(modes),
      numLock(numLock),
      output(output),
      pump(pump),
      view(view),
      desktop(desktop),
      tables(tables),
      clock(clock),
      helpTimer(clock.CreateTimer([this] {
          helpTimer->Stop();
          this->view.ShowHelp(false);
      })),
      repeatTimer(clock.CreateTimer([this] { RepeatHeldKey(); })) {}

bool KeybHook::HookProc(const KeyEvent& event) {
    bool swallowed = false;
    try {
        // The program's own keys, when the desktop hands them back, are not the user's.
        const bool own = event.injected && output.IsSending();
        repeat = false;
        if (!own && event.down) {
            lastUserKeyMs = clock.NowMs();
        }
        if (!own) {
            const auto last = held.find(event.vk);
            repeat =
                event.down && last != held.end() && clock.NowMs() - last->second < kRepeatWithinMs;
            FollowHeldKey(event, repeat);
        }
        swallowed = !event.reportOnly && Classify(event, own);
        const bool foreign = !swallowed && IsForeign(event);
        if (Tracing(Trace::Keys)) {
            TraceLine(Trace::Keys, "key " + std::to_string(event.vk) +
                                       (event.down ? " down" : " up") + (own ? " (own)" : "") +
                                       (repeat ? " (repeat)" : "") +
                                       (event.reportOnly ? ": seen"
                                        : swallowed      ? ": taken"
                                                         : ": passed") +
                                       (foreign ? ", the user acted on the application" : ""));
        }
        if (foreign) {
            ++state.foreignInputs;
            if (foreignInput) {
                foreignInput(event.vk, event.system);
            }
        }
    } catch (const std::exception& e) {
        // Whatever went wrong, the key goes on to the application.
        LogLine(std::string("Handling a key stopped short: ") + e.what());
    } catch (...) {
        LogLine("Handling a key stopped short after an unknown error");
    }
    // Every key-down stops the pump's timer; keys still waiting must not be stranded
    // until the next keypad key because some other key (a hot key too) came in between.
    if (event.down && installed && !buffer.IsBufferEmpty()) {
        pump.ArmPump();
    }
    return swallowed;
}

bool KeybHook::IsForeign(const KeyEvent& event) const {
    if (!installed || !event.down || event.vk <= 0 || vk::IsModifierOrLock(event.vk)) {
        return false;
    }
    if (vk::IsPointerButton(event.vk) && view.PointerOverKeypad()) {
        return false;  // a click on a key of ours: the word under way goes on
    }
    // The program's own keys come back here on some desktops while it sends them.
    return !(event.injected && output.IsSending());
}

void KeybHook::FollowHeldKey(const KeyEvent& event, bool isRepeat) {
    const int k = event.vk;
    if (!event.down) {
        if (k == repeatKey) {
            repeatKey = 0;
            repeatTimer->Stop();
        }
        return;
    }
    if (k <= 0 || vk::IsModifierOrLock(k)) {
        return;
    }
    const bool repeatable = IsQueuedKey(k) || k == vk::Space || k == vk::Back;
    if (!repeatable || event.reportOnly || !installed || !modes.IsTypingMode()) {
        repeatKey = 0;  // the keyboard repeats only the key pressed last
        repeatTimer->Stop();
        return;
    }
    if (!isRepeat || k != repeatKey) {
        repeatKey = k;
        repeatSince = clock.NowMs();
        keyRepeat = desktop.KeyboardRepeat();
        repeatTimer->Start(keyRepeat.delayMs + kRepeatSlackMs);
    } else {
        repeatTimer->Start(keyRepeat.intervalMs + kRepeatSlackMs);  // the keyboard repeats it
    }
}

void KeybHook::RepeatHeldKey() {
    const int k = repeatKey;
    if (k == 0 || !installed || !modes.IsTypingMode() ||
        clock.NowMs() - repeatSince > kLongestHoldMs) {
        repeatKey = 0;
        repeatTimer->Stop();
        return;
    }
    repeatTimer->Start(keyRepeat.intervalMs);
    held[k] = clock.NowMs();
    const int code = QueuedCode(k);
    if (IsQueuedKey(k) && k != vk::Return) {
        buffer.PutKey(code, true);
    } else if (TakesTypingKey(code, true)) {
        buffer.PutKey(code, true);
    } else {
        // What the keyboard's own repeat would have done in the application.
        output.KeyPress(k, 0);
        ++state.foreignInputs;
        if (foreignInput) {
            foreignInput(k, false);
        }
        return;
    }
    pump.ArmPump();
}

bool KeybHook::TakesTypingKey(int code, bool repeat) const {
    // Keys already waiting, or an engine at work: the key keeps its place after them.
    if (!buffer.IsBufferEmpty() || state.busy) {
        return true;
    }
    return !repeat && pump.EngineWants(code);
}

bool KeybHook::Classify(const KeyEvent& event, bool own) {
    if (!event.down) {
        // Letting go of a key stops its own auto-repeats still waiting; the keys
        // the user pressed one by one are never dropped.
        if (!own) {
            held.erase(event.vk);
            buffer.DropRepeats(QueuedCode(event.vk));
        }
        return false;
    }
    if (!own) {
        held[event.vk] = clock.NowMs();
    }
    if (event.system) {
        return false;  // Alt + key: Alt+pad character codes keep working
    }
    pump.StopTimers();
    keyCode = event.vk;

    switch (keyCode) {
        case vk::F1:
            if (desktop.ForegroundWindow() != view.KeypadWindow() && !view.PointerOverKeypad()) {
                return false;
            }
            helpTimer->Start(kHelpDelayMs);
            return true;
        case vk::NumLock: {
            if (state.busy) {
                return true;
            }
            modes.SetTypeMode(kNextMode);
            const int mode = modes.GetTypeMode();
            if (mode == kOff || mode == kMultiTap) {
                return false;  // the system toggles NumLock as usual
            }
            // Swallow the press and keep NumLock on; our own press comes back here
            // while busy and is swallowed too.
            state.busy = true;
            output.KeyUp(vk::NumLock, vk::ExtendedKey);
            output.KeyDown(vk::NumLock, vk::ExtendedKey);
            numLock.SetNumLockState(true);
            state.busy = false;
            return true;
        }
        case vk::F12:
            RemoveHook();
            view.RequestExit();
            return true;
        default:
            break;
    }

    if (!modes.IsTypingMode()) {
        return false;
    }
    if (own) {
        return false;  // the program's own key, on its way to the application
    }
    // In a window of the program itself (the Words window's search, a dialog) the pad
    // is a plain numeric pad: a word typed there would land on its buttons.
    if (desktop.IsOwnWindow(desktop.ForegroundWindow())) {
        return false;
    }
    if (IsQueuedKey(keyCode) && keyCode != vk::Return) {
        buffer.PutKey(keyCode, repeat);  // a full queue drops the key; it is swallowed all the same
    } else if (keyCode == vk::Return && TakesTypingKey(vk::Return, repeat)) {
        buffer.PutKey(vk::Return, repeat);
    } else if ((keyCode == vk::Space || keyCode == vk::Back) &&
               TakesTypingKey(QueuedCode(keyCode), repeat)) {
        buffer.PutKey(QueuedCode(keyCode), repeat);
    } else {
        return false;
    }
    pump.ArmPump();
    return true;
}

void KeybHook::ClickPadKey(int vk) {
    if (!installed || !IsQueuedKey(vk)) {
        return;
    }
    if (!modes.IsTypingMode()) {
        // Numbers and Off: the key goes to the application, as a pad key would.
        output.KeyPress(vk, 0);
        return;
    }
    pump.StopTimers();
    buffer.PutKey(vk, false);
    pump.ArmPump();
}

bool KeybHook::InstallHook(int hookOnly) {
    if (installed) {
        return true;
    }
    if (modes.GetTypeMode() != kOff) {
        numLock.SetNumLock(true);
    }
    installed = keys.Install([this](const KeyEvent& e) { return HookProc(e); });
    keys.SetTypingKeysWanted(modes.IsTypingMode());
    buffer.ClearKeys();
    if (hookOnly != 0) {
        return installed;
    }
    tables.Build();
    state.tapState = 0;
    state.busy = false;
    return installed;
}

bool KeybHook::RemoveHook() {
    if (!installed) {
        return false;
    }
    keys.Remove();
    installed = false;
    repeatKey = 0;
    repeatTimer->Stop();
    if (numLock.IsNumLockOn()) {
        output.KeyPress(vk::NumLock, vk::ExtendedKey);
    }
    return true;
}

}  // namespace nq
