#pragma once

#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/win32/win32_message_window.h"

namespace nq::win32 {

// The Windows clipboard. Another program may hold it open for a moment: opening it
// is tried for a bounded time, and a call that cannot open it fails.
class Win32Clipboard : public Clipboard {
  public:
    static constexpr int kOpenAttempts = 20;
    static constexpr int kOpenRetryMs = 5;

    Win32Clipboard();

    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;
    // Every format held in memory (text, rich text, pictures as DIB, registered
    // formats); the ones Windows makes up from another on demand (CF_BITMAP from
    // CF_DIB, CF_TEXT from CF_UNICODETEXT) come back by themselves.
    std::optional<ClipboardContent> Snapshot() override;
    bool Restore(const ClipboardContent& content) override;
    std::uint64_t ChangeCount() const override;

  private:
    class Opened;

    MessageWindow owner;
};

}  // namespace nq::win32
