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
};

}  // namespace nq
