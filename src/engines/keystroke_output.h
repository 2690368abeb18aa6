#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/key_sink.h"

namespace nq {

// Everything the program writes into other applications goes through here:
// synthesized keys, chords, and reading the text before the caret by selecting
// and copying it, with the user's clipboard put back afterwards.
class KeystrokeOutput {
  public:
    // Another program may hold the clipboard; we try for this long, then give up.
    static constexpr int kClipboardWaitMs = 500;
    // How long a copy into the clipboard may take to land.
    static constexpr int kCopyWaitMs = 150;
    // The clipboard marker: what an unchanged clipboard holds after a copy.
    static constexpr const char* kMarker = " ";

    KeystrokeOutput(KeySink& sink, Clipboard& clipboard, Desktop& desktop, Clock& clock);

    void KeyDown(int vk, int flags);
    void KeyUp(int vk, int flags);
    void KeyPress(int vk, int flags);
    void ShiftKeyPress(int vk, int flags);
    void SendCopy();
    void SendPaste();
    void SendBackspaces(int count);
    void SelectPrevWord();

    // Type c with the key the layout gives it; nothing when it needs a modifier.
    void TypeChar(char32_t c);
    // The same key inside Shift.
    void ShiftTypeChar(char32_t c);
    int VkKeyScan(char32_t c) const { return sink.VkKeyScan(c); }

    // The clipboard's text, or "" when it holds none or stays busy.
    std::string GetClipboardText();
    // False when the clipboard stayed busy.
    bool SetClipboardText(const std::string& text);

    // The character (oneChar) or the word before the caret, "" when there is none
    // or it is a space. The caret ends where it was and the clipboard's whole
    // content is put back.
    std::string ReadBeforeCaret(bool oneChar);

    // Copies the current selection with the clipboard borrowed: the copied text,
    // "" when nothing was copied. With pasteWhenCopied, a copied selection is
    // pasted over itself, which collapses it to its end.
    std::string ClipboardExchange(bool pasteWhenCopied);

    // True when the foreground window differs from the one seen by the last call.
    bool ForegroundChanged();

  private:
    struct Borrowed;
    // Tries until the attempt succeeds or the clipboard wait runs out.
    bool Retry(const std::function<bool()>& attempt);
    struct Copied {
        bool landed = false;  // the clipboard changed hands: something was selected
        std::string text;     // "" when nothing but the marker came back
    };
    // Copies the selection with the marker in place.
    Copied CopyWithMarker();

    KeySink& sink;
    Clipboard& clipboard;
    Desktop& desktop;
    Clock& clock;
    WindowId lastForeground = 0;
};

// Text without leading and trailing spaces (code 32 only).
std::string TrimSpaces(const std::string& text);

}  // namespace nq
