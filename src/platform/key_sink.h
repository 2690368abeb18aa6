#pragma once

namespace nq {

// Synthesizes keyboard input into the window that has the focus.
class KeySink {
  public:
    virtual ~KeySink() = default;

    // One key event; flags combine vk::ExtendedKey and vk::KeyUpFlag.
    // vk is always 0..255 here.
    virtual void SendKey(int vk, int flags) = 0;

    // The key that types c in the current layout: low byte the virtual-key code,
    // high byte the modifiers it needs (vk::ShiftBit, vk::CtrlBit, vk::AltBit),
    // -1 when no key types it.
    virtual int VkKeyScan(char32_t c) const = 0;

    // Types the character c by what it is, where no key of the layout types it with at
    // most Shift (a mark behind a dead key or AltGr, or on a key that has no virtual-key
    // code); false when it cannot.
    virtual bool TypeCharacter(char32_t c) {
        (void)c;
        return false;
    }

    // True while the application in front is seen to be still at work on what it
    // was sent (where that can be seen; false elsewhere).
    virtual bool TargetBusy() { return false; }
};

}  // namespace nq
