#pragma once

#include "platform/clipboard.h"

namespace nq {

// An input method never touches the clipboard: the text before the caret comes from
// the application or from the engine's own memory.
class ImeClipboard : public Clipboard {
  public:
    std::optional<std::string> GetText() override { return std::nullopt; }
    bool SetText(const std::string&) override { return false; }
    std::optional<ClipboardContent> Snapshot() override { return std::nullopt; }
    bool Restore(const ClipboardContent&) override { return false; }
    std::uint64_t ChangeCount() const override { return 0; }
};

}  // namespace nq
