#include "capture/keyb_hook.h"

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
      helpTimer(clock.CreateTimer([this] {
          helpTimer->Stop();
          this->view.ShowHelp(false);
      })) {}

bool KeybHook::HookProc(const KeyEvent& event) {
    bool swallowed = false;
    try {
        swallowed = Classify(event);
    } catch (...) {
        // Whatever went wrong, the key goes on to the application.
    }
    // Every key-down stops the pump's timer; keys still waiting must not be stranded
    // until the next keypad key because some other key (a hot key too) came in between.
    if (event.down && installed && !buffer.IsBufferEmpty()) {
        pump.ArmPump();
    }
    return swallowed;
}

bool KeybHook::Classify(const KeyEvent& event) {
    if (!event.down) {
        // Letting go of a key stops a run of auto-repeated keys still waiting.
        if (buffer.KeyCount() > 1) {
            buffer.ClearKeys();
        }
        return false;
    }
    if (event.system) {
        return false;  // Alt + key: Alt+pad character codes keep working
    }
    pump.StopTimers();
    keyCode = event.vk;

    switch (keyCode) {
        case vk::F1:
            if (desktop.ForegroundWindow() != view.KeypadWindow()) {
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
    if (IsQueuedKey(keyCode)) {
        if (state.busy && keyCode == vk::Return) {
            return false;
        }
        buffer.PutKey(keyCode);  // a full queue drops the key; it is swallowed all the same
    } else if (keyCode == vk::Space && !state.busy) {
        buffer.PutKey(vk::Numpad0);
    } else if (keyCode == vk::Back && !state.busy) {
        buffer.PutKey(vk::Subtract);
    } else {
        return false;
    }
    pump.ArmPump();
    return true;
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
    if (numLock.IsNumLockOn()) {
        output.KeyPress(vk::NumLock, vk::ExtendedKey);
    }
    return true;
}

}  // namespace nq
