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
    // True when nobody holds the clipboard: a change that left it so brought no
    // content. Platforms that cannot tell say false.
    virtual bool IsEmpty() { return false; }

    // Some applications keep the text selected in them where it can be read without
    // a copy, and are not safe to borrow the clipboard from. True when the
    // foreground window is one: what is selected there is then asked for with
    // RequestSelected and read with Selected, and the clipboard is borrowed only
    // when the window shows nothing selected.
    virtual bool SelectionReadable() { return false; }
    // Asks for the text selected now, after every key sent before has taken effect.
    virtual void RequestSelected() {}
    // The answer to the last request: "" when nothing is selected, empty while it
    // is on its way.
    virtual std::optional<std::string> Selected() { return std::string(); }
};

}  // namespace nq
