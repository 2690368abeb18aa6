/*
 * Builds chords out of single key events and uses them to get at text in another application:
 * select, copy, then read the clipboard. Clipboard calls that can fail because it is busy go
 * through Retry, which waits on the clock. CopyWithMarker overwrites the clipboard, so its callers
 * first create a Borrowed and go on only if that holds a snapshot. Its destructor puts the content
 * back, so whatever needs the copied text must happen while it lives.
 */
#include "engines/keystroke_output.h"

#include <functional>
#include <optional>

#include "platform/virtual_keys.h"

namespace nq {

// " ab c " gives "ab c" and text of nothing but spaces gives ""; tabs and line breaks stay.
std::string TrimSpaces(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

KeystrokeOutput::KeystrokeOutput(KeySink& sink, Clipboard& clipboard, Desktop& desktop,
                                 Clock& clock)
    : sink(sink), clipboard(clipboard), desktop(desktop), clock(clock) {}

void KeystrokeOutput::KeyDown(int vk, int flags) {
    if (vk >= 0 && vk <= 255) {
        // The release flag is masked out, so flags passed by a caller cannot turn the press into a
        // release.
        sink.SendKey(vk, flags & ~vk::KeyUpFlag);
    }
}

void KeystrokeOutput::KeyUp(int vk, int flags) {
    if (vk >= 0 && vk <= 255) {
        sink.SendKey(vk, flags | vk::KeyUpFlag);
    }
}

void KeystrokeOutput::KeyPress(int vk, int flags) {
    if (vk < 0 || vk > 255) {
        return;  // a key that needs modifiers, or none: nothing is sent
    }
    KeyDown(vk, flags);
    KeyUp(vk, flags);
}

void KeystrokeOutput::ShiftKeyPress(int vk, int flags) {
    KeyDown(vk::Shift, 0);
    KeyPress(vk, flags);
    KeyUp(vk::Shift, 0);
}

void KeystrokeOutput::SendCopy() {
    KeyDown(vk::Control, 0);
    KeyPress(vk::KeyC, 0);
    KeyUp(vk::Control, 0);
}

void KeystrokeOutput::SendPaste() {
    KeyDown(vk::Control, 0);
    KeyPress(vk::KeyV, 0);
    KeyUp(vk::Control, 0);
}

void KeystrokeOutput::SendBackspaces(int count) {
    for (int i = 0; i < count; ++i) {
        KeyPress(vk::Back, 0);
    }
}

void KeystrokeOutput::SelectPrevWord() {
    KeyDown(vk::Control, 0);
    ShiftKeyPress(vk::Left, vk::ExtendedKey);
    KeyUp(vk::Control, 0);
}

void KeystrokeOutput::TypeChar(char32_t c) {
    KeyPress(sink.VkKeyScan(c), 0);
}

void KeystrokeOutput::ShiftTypeChar(char32_t c) {
    ShiftKeyPress(sink.VkKeyScan(c), 0);
}

// The time is looked at only after a failed attempt, so there is at least one, and a free
// clipboard costs no wait.
bool KeystrokeOutput::Retry(const std::function<bool()>& attempt) {
    const auto start = clock.NowMs();
    while (!attempt()) {
        if (clock.NowMs() - start >= kClipboardWaitMs) {
            return false;
        }
        clock.WaitFor(3);
    }
    return true;
}

std::string KeystrokeOutput::GetClipboardText() {
    clock.WaitFor(3);
    std::string text;
    // Only a read without a value is tried again; an empty text is an answer and ends the wait.
    Retry([&] {
        auto read = clipboard.GetText();
        if (read) {
            text = std::move(*read);
        }
        return read.has_value();
    });
    return text;
}

bool KeystrokeOutput::SetClipboardText(const std::string& text) {
    if (!Retry([&] { return clipboard.SetText(text); })) {
        return false;
    }
    clock.DoEvents();
    return true;
}

// The user's clipboard, saved whole for the length of one read-back and put back
// when it ends, whichever way it ends.
struct KeystrokeOutput::Borrowed {
    // When the clipboard stays busy `saved` remains empty, and the destructor then leaves the
    // clipboard alone.
    explicit Borrowed(KeystrokeOutput& out) : out(out) {
        out.Retry([&] {
            saved = out.clipboard.Snapshot();
            return saved.has_value();
        });
    }
    ~Borrowed() {
        if (saved) {
            out.Retry([&] { return out.clipboard.Restore(*saved); });
        }
    }
    // A copy would restore the clipboard a second time.
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    KeystrokeOutput& out;
    std::optional<ClipboardContent> saved;
};

KeystrokeOutput::Copied KeystrokeOutput::CopyWithMarker() {
    if (!SetClipboardText(kMarker)) {
        return {};
    }
    // Taken after the marker is written and before the copy is sent, so that the marker's own
    // change is not mistaken for the copy.
    const auto before = clipboard.ChangeCount();
    SendCopy();
    // The copy lands asynchronously on some desktops: wait until the clipboard has
    // changed hands, or give up (nothing was selected, so nothing was copied).
    const auto start = clock.NowMs();
    while (clipboard.ChangeCount() == before && clock.NowMs() - start < kCopyWaitMs) {
        clock.WaitFor(1);
    }
    // The loop ends on a change or on time running out; the count tells which.
    if (clipboard.ChangeCount() == before) {
        return {};
    }
    std::string text = GetClipboardText();
    // A selected single space equals the marker and comes back as "", yet still counts as landed,
    // so the caller knows there is a selection to collapse.
    return {true, text == kMarker ? std::string() : text};
}

std::string KeystrokeOutput::ReadBeforeCaret(bool oneChar) {
    // Control widens the selection from one character to a word.
    if (!oneChar) {
        KeyDown(vk::Control, 0);
    }
    ShiftKeyPress(vk::Left, vk::ExtendedKey);
    KeyUp(vk::Control, 0);

    Copied copied;
    {
        Borrowed borrowed(*this);
        if (borrowed.saved) {
            copied = CopyWithMarker();
        }
        // Right collapses the selection to its end, where the caret was. A word
        // read that selected nothing (start of the text) leaves the caret alone.
        if (oneChar || copied.landed || !borrowed.saved) {
            // Without a snapshot no copy was tried, so it is not known whether anything is
            // selected, and Right is sent all the same.
            KeyPress(vk::Right, vk::ExtendedKey);
        }
        // Still inside the block: the user's clipboard comes back only at the brace below.
        clock.DoEvents();
    }
    return copied.text;
}

std::string KeystrokeOutput::ClipboardExchange(bool pasteWhenCopied) {
    Borrowed borrowed(*this);
    if (!borrowed.saved) {
        return {};
    }
    std::string text = CopyWithMarker().text;
    // The paste has to go out before `borrowed` ends, or it would insert the user's own clipboard.
    // A selection of spaces only is not pasted.
    if (pasteWhenCopied && !TrimSpaces(text).empty()) {
        SendPaste();
        clock.DoEvents();
    }
    return text;
}

// Asking uses the change up: a second call with the same window in front returns false.
bool KeystrokeOutput::ForegroundChanged() {
    const WindowId w = desktop.ForegroundWindow();
    if (w == lastForeground) {
        return false;
    }
    lastForeground = w;
    return true;
}

}  // namespace nq
