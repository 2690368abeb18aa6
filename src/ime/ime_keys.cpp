#include "ime/ime_keys.h"

#include <array>
#include <utility>

#include "ime/ime_client.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

constexpr std::uint32_t kKp0 = 0xffb0;
constexpr std::uint32_t kKp9 = 0xffb9;

// Key symbols of the keys the engine knows, both ways.
constexpr std::array<std::pair<std::uint32_t, int>, 15> kKeys{{
    {0xffaa, vk::Multiply},
    {0xffab, vk::Add},
    {0xffac, vk::Separator},
    {0xffad, vk::Subtract},
    {0xffae, vk::Decimal},
    {0xffaf, vk::Divide},
    {0xff8d, vk::Return},  // KP_Enter
    {0xff0d, vk::Return},
    {0xff08, vk::Back},
    {0x0020, vk::Space},
    {0xff7f, vk::NumLock},
    {0xffe1, vk::Shift},
    {0xffe2, vk::Shift},
    {0xffe3, vk::Control},
    {0xffe4, vk::Control},
}};

// The keypad's keys with NumLock off, in the place of their digits.
constexpr std::array<std::pair<std::uint32_t, int>, 11> kPadByPlace{{
    {0xff9e, vk::Numpad0},  // KP_Insert
    {0xff9c, vk::Numpad1},  // KP_End
    {0xff99, vk::Numpad2},  // KP_Down
    {0xff9b, vk::Numpad3},  // KP_Next
    {0xff96, vk::Numpad4},  // KP_Left
    {0xff9d, vk::Numpad5},  // KP_Begin
    {0xff98, vk::Numpad6},  // KP_Right
    {0xff95, vk::Numpad7},  // KP_Home
    {0xff97, vk::Numpad8},  // KP_Up
    {0xff9a, vk::Numpad9},  // KP_Prior
    {0xff9f, vk::Decimal},  // KP_Delete
}};

}  // namespace

std::optional<int> VkOfKeysym(std::uint32_t keysym, bool padByPlace) {
    if (keysym >= kKp0 && keysym <= kKp9) {
        return vk::Numpad0 + static_cast<int>(keysym - kKp0);
    }
    for (const auto& [sym, code] : kKeys) {
        if (sym == keysym) {
            return code;
        }
    }
    if (padByPlace) {
        for (const auto& [sym, code] : kPadByPlace) {
            if (sym == keysym) {
                return code;
            }
        }
    }
    return std::nullopt;
}

std::uint32_t KeysymOfVk(int vk) {
    if (vk >= vk::Numpad0 && vk <= vk::Numpad9) {
        return kKp0 + static_cast<std::uint32_t>(vk - vk::Numpad0);
    }
    if (vk == vk::Return) {
        return 0xff0d;
    }
    for (const auto& [sym, code] : kKeys) {
        if (code == vk) {
            return sym;
        }
    }
    return 0;
}

void ImeKeySink::SendKey(int vk, int flags) {
    if ((flags & vk::KeyUpFlag) != 0 || vk == vk::NumLock || KeysymOfVk(vk) == 0) {
        return;
    }
    client.ForwardKey(vk);
}

int ImeKeySink::VkKeyScan(char32_t c) const {
    // Nothing is typed by keys here; the text goes through the preedit and commits.
    static_cast<void>(c);
    return -1;
}

}  // namespace nq
