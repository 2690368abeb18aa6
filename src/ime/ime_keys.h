#pragma once

#include <cstdint>
#include <optional>

#include "platform/key_sink.h"
#include "platform/key_source.h"

namespace nq {

class ImeClient;

// Modifier bits of a key event, as IBus and fcitx5 both report them.
namespace ime_mod {
inline constexpr std::uint32_t Shift = 1U << 0;
inline constexpr std::uint32_t Lock = 1U << 1;
inline constexpr std::uint32_t Control = 1U << 2;
inline constexpr std::uint32_t Alt = 1U << 3;
inline constexpr std::uint32_t NumLock = 1U << 4;
inline constexpr std::uint32_t Super = 1U << 6;
}  // namespace ime_mod

// The virtual key of a key symbol (the X keysyms both frameworks use), none for a
// key the engine has no business with. `padByPlace`: the keypad's keys count as
// their digits whatever NumLock says (KP_Left is pad 4), as they do in the typing
// modes, where the desktop program keeps NumLock on.
std::optional<int> VkOfKeysym(std::uint32_t keysym, bool padByPlace);
// The key symbol a forwarded key is sent as.
std::uint32_t KeysymOfVk(int vk);

// The keys of the focused field, handed in by the framework one event at a time:
// the handler answers at once whether the engine takes the key.
class ImeKeySource : public KeySource {
  public:
    bool Install(Handler h) override {
        handler = std::move(h);
        return true;
    }
    void Remove() override { handler = nullptr; }
    bool IsInstalled() const override { return static_cast<bool>(handler); }
    void SetTypingKeysWanted(bool) override {}
    // True when the engine takes the key.
    bool Feed(const KeyEvent& event) { return handler && handler(event); }

  private:
    Handler handler;
};

// Keys the program would synthesize: inside an input method they go to the
// application as forwarded keys (a held key's repeats); NumLock is the user's alone.
class ImeKeySink : public KeySink {
  public:
    explicit ImeKeySink(ImeClient& client) : client(client) {}
    void SendKey(int vk, int flags) override;
    int VkKeyScan(char32_t c) const override;

  private:
    ImeClient& client;
};

}  // namespace nq
