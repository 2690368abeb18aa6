#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/key_sink.h"
#include "output/text_target.h"

namespace nq {

// Everything the program writes into other applications goes through here:
// synthesized keys, chords, and reading the text before the caret by selecting
// and copying it, with the user's clipboard put back afterwards (or, where the
// platform can read a window's selection directly, by selecting and reading it).
class KeystrokeOutput : public TextTarget {
  public:
    // Another program may hold the clipboard; we try for this long, then give up.
    static constexpr int kClipboardWaitMs = 500;
    // How long a copy into the clipboard may take to land; longer while the
    // application is seen still at work (a busy word processor's copy).
    static constexpr int kCopyWaitMs = 150;
    static constexpr int kBusyCopyWaitMs = 1000;
    // The clipboard marker: what an unchanged clipboard holds after a copy.
    static constexpr const char* kMarker = " ";

    KeystrokeOutput(KeySink& sink, Clipboard& clipboard, Desktop& desktop, Clock& clock);

    void KeyDown(int vk, int flags);
    void KeyUp(int vk, int flags);
    void KeyPress(int vk, int flags);
    void PressKey(int vk) override { KeyPress(vk, 0); }
    void ShiftKeyPress(int vk, int flags);
    void SendCopy();
    void SendPaste();
    void SendBackspaces(int count) override;
    void SelectPrevWord();
    // Shift+Left `chars` times: the characters before the caret become selected,
    // the caret at their start.
    void SelectBack(int chars) override;
    // Undoes SelectBack: the caret goes back to the end of a selection of `chars`
    // characters made by moving it left. Every toolkit collapses a selection this
    // way; some move from the selection's start on a plain Right.
    void CollapseSelection(int chars) override;
    // Collapses a selection whose text is `selected` to its end.
    void CollapseSelection(const std::string& selected);

    // Type c with the key the layout gives it; nothing when it needs a modifier.
    void TypeChar(char32_t c) override;
    // The same key inside Shift.
    void ShiftTypeChar(char32_t c) override;
    // A punctuation mark typed as what it is under the layout in force: on its key (with
    // Shift when the layout puts it there), or by the desktop's own means where no key
    // types it with at most Shift (behind a dead key, on AltGr).
    void TypeMark(char32_t c) override;
    int VkKeyScan(char32_t c) const { return sink.VkKeyScan(c); }

    // The clipboard's text, or "" when it holds none or stays busy.
    std::string GetClipboardText();
    // False when the clipboard stayed busy.
    bool SetClipboardText(const std::string& text);

    // The character (oneChar) or the word before the caret, "" when there is none
    // or it is a space. The caret ends where it was and the clipboard's whole
    // content is put back. Empty when it cannot be known: the clipboard stayed
    // busy, or the copy did not land in time, in which case the text may still be
    // selected (see Settle) and the caller must not type over or delete anything.
    // With textBeforeCaret the caller knows that a character stands there: a read
    // that copies nothing collapses its selection all the same and gives "".
    std::optional<std::string> ReadBeforeCaret(bool oneChar,
                                               bool textBeforeCaret = false) override;

    // Selects the word before the caret and copies it, leaving it selected so that
    // the caller can type over it: "" when nothing was selected, empty as above.
    std::optional<std::string> SelectWordBeforeCaret() override;

    // Called before the engines send anything for a key: a copy that landed after
    // the last read gave up has left a selection behind (and the copied text on
    // the user's clipboard). Waits a little for it, puts the clipboard back and
    // collapses the selection, so that nothing is typed over it.
    void Settle() override;
    // The user acted on the application meanwhile: whatever was selected is gone.
    void ForgetUnsettled() { unsettled.reset(); }

    // True while the program sends a key: a key event seen then is its own.
    bool IsSending() const { return sending > 0; }

    // True when the foreground window differs from the one seen by the last call.
    bool ForegroundChanged() override;

  private:
    // Counts the calls under way that send keys: the desktop may hand our own key
    // straight back to the hook, which must know.
    struct Sending {
        explicit Sending(int& depth) : depth(depth) { ++depth; }
        ~Sending() { --depth; }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;
        int& depth;
    };

    struct Borrowed;
    // Tries until the attempt succeeds or the clipboard wait runs out.
    bool Retry(const std::function<bool()>& attempt);
    struct Copied {
        bool landed = false;  // the clipboard changed hands: something was selected
        std::string text;     // as copied; the marker when a blank was selected
    };
    void Send(int vk, int flags);
    // Copies the selection with the marker in place.
    Copied CopyWithMarker();
    // Whether a copy sent when the clipboard's change count was `before` has landed.
    bool Landed(std::uint64_t before);
    // Selects with `select`, copies, and collapses the selection again unless
    // keepSelected.
    std::optional<std::string> Read(const std::function<void()>& select, bool keepSelected,
                                    bool collapseUnlanded = false);
    // Read's copy; selectedBefore when `select` is empty because the text was
    // selected already.
    std::optional<std::string> Copy(const std::function<void()>& select, bool keepSelected,
                                    bool collapseUnlanded, bool selectedBefore);
    // Read in a window whose selection is read without a copy.
    std::optional<std::string> ReadSelected(const std::function<void()>& select, bool keepSelected,
                                            bool collapseUnlanded);
    // The text selected in the foreground window; empty when it did not answer in time.
    std::optional<std::string> AskSelected();
    // Settle for a read that left the clipboard alone: the window is asked again.
    void SettleSelected();

    // A read that had not landed when it gave up.
    struct Unsettled {
        // What to put back on the clipboard; none when the read left it alone.
        std::optional<ClipboardContent> userClipboard;
        std::uint64_t changeCount = 0;
        bool selectionLeft = true;  // false when the read collapsed it anyway
    };
    std::optional<Unsettled> unsettled;
    int sending = 0;

    KeySink& sink;
    Clipboard& clipboard;
    Desktop& desktop;
    Clock& clock;
    WindowId lastForeground = 0;
};

}  // namespace nq
