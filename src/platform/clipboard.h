#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nq {

// The whole content of the clipboard, every format the owner offered, so that
// borrowing the clipboard never loses a picture or rich text.
struct ClipboardContent {
    std::vector<std::pair<std::string, std::string>> formats;  // format name, bytes

    bool operator==(const ClipboardContent&) const = default;
};

// The desktop's clipboard. Every call may find it held by another program:
// the optional is empty or the result false then, and the caller may retry.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    virtual std::optional<std::string> GetText() = 0;  // "" when it holds no text
    virtual bool SetText(const std::string& text) = 0;

    virtual std::optional<ClipboardContent> Snapshot() = 0;
    virtual bool Restore(const ClipboardContent& content) = 0;

    // Grows by one whenever the clipboard's content changes hands, our own
    // changes included; a copy into the clipboard has landed once it moved.
    virtual std::uint64_t ChangeCount() const = 0;
};

}  // namespace nq
