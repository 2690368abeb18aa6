#include "output/keystroke_output.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/virtual_keys.h"

namespace nq {

KeystrokeOutput::KeystrokeOutput(KeySink& sink, Clipboard& clipboard, Desktop& desktop,
                                 Clock& clock)
    : sink(sink), clipboard(clipboard), desktop(desktop), clock(clock) {}

void KeystrokeOutput::KeyDown(int vk, int flags) {
    Send(vk, flags & ~vk::KeyUpFlag);
}

void KeystrokeOutput::KeyUp(int vk, int flags) {
    Send(vk, flags | vk::KeyUpFlag);
}

void KeystrokeOutput::Send(int vk, int flags) {
    if (vk < 0 || vk > 255) {
        return;
    }
    // The desktop may hand our own key straight back to the hook: it must know.
    const Sending guard(sending);
    sink.SendKey(vk, flags);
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

void KeystrokeOutput::SelectBack(int chars) {
    if (chars <= 0) {
        return;
    }
    KeyDown(vk::Shift, 0);
    for (int i = 0; i < chars; ++i) {
        KeyPress(vk::Left, vk::ExtendedKey);
    }
    KeyUp(vk::Shift, 0);
}

void KeystrokeOutput::CollapseSelection(int chars) {
    if (chars <= 0) {
        return;
    }
    if (chars == 1) {
        // Right ends a one-character selection at its end everywhere, Tk too.
        KeyPress(vk::Right, vk::ExtendedKey);
        return;
    }
    KeyDown(vk::Shift, 0);
    for (int i = 0; i < chars; ++i) {
        KeyPress(vk::Right, vk::ExtendedKey);
    }
    KeyUp(vk::Shift, 0);
}

void KeystrokeOutput::CollapseSelection(const std::string& selected) {
    // Shift+Right steps over characters as the caret sees them. Plain ASCII on one
    // line has one step per byte; anything else (line ends, combined characters)
    // may not, and a step too many would select the text after the caret.
    const bool countable =
        !selected.empty() && std::all_of(selected.begin(), selected.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 32 && u < 127;
        });
    if (countable) {
        CollapseSelection(static_cast<int>(selected.size()));
    } else {
        KeyPress(vk::Right, vk::ExtendedKey);
    }
}

void KeystrokeOutput::TypeChar(char32_t c) {
    KeyPress(sink.VkKeyScan(c), 0);
}

void KeystrokeOutput::ShiftTypeChar(char32_t c) {
    ShiftKeyPress(sink.VkKeyScan(c), 0);
}

void KeystrokeOutput::TypeMark(char32_t c) {
    const int scan = sink.VkKeyScan(c);
    if (scan >= 0 && (scan >> 8) == 0) {
        KeyPress(scan, 0);
    } else if (scan >= 0 && (scan >> 8) == vk::ShiftBit) {
        ShiftKeyPress(scan & 0xFF, 0);
    } else {
        const Sending guard(sending);
        sink.TypeCharacter(c);
    }
}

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
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    KeystrokeOutput& out;
    std::optional<ClipboardContent> saved;
};

bool KeystrokeOutput::Landed(std::uint64_t before) {
    return clipboard.ChangeCount() != before && !clipboard.IsEmpty();
}

KeystrokeOutput::Copied KeystrokeOutput::CopyWithMarker() {
    // An application that has not yet heard that it lost the clipboard to us may
    // empty it in its copy and then fail to take it (LibreOffice under GTK 3, when
    // busy): that copy is made again, once, with the marker in place again.
    for (int attempt = 0;; ++attempt) {
        const auto before = clipboard.ChangeCount();
        SendCopy();
        // The copy lands asynchronously on some desktops: wait until another
        // program holds the clipboard, or give up (nothing was selected, or the
        // target is slow).
        const auto start = clock.NowMs();
        for (;;) {
            const auto waited = clock.NowMs() - start;
            if (Landed(before) || waited >= kBusyCopyWaitMs ||
                (waited >= kCopyWaitMs && !sink.TargetBusy())) {
                break;
            }
            clock.WaitFor(1);
        }
        if (clipboard.ChangeCount() == before) {
            return {};
        }
        // Landed; or emptied a second time, which reads as a copy without text.
        if (Landed(before) || attempt > 0 || !SetClipboardText(kMarker)) {
            return {true, GetClipboardText()};
        }
    }
}

std::optional<std::string> KeystrokeOutput::AskSelected() {
    clipboard.RequestSelected();
    const auto start = clock.NowMs();
    std::optional<std::string> text;
    while (!(text = clipboard.Selected())) {
        if (clock.NowMs() - start >= kCopyWaitMs) {
            return std::nullopt;
        }
        clock.WaitFor(1);
    }
    return text;
}

std::optional<std::string> KeystrokeOutput::ReadSelected(const std::function<void()>& select,
                                                         bool keepSelected, bool collapseUnlanded) {
    select();
    const auto text = AskSelected();
    if (!text || text->empty()) {
        // Nothing known to be selected: the window did not answer in time, or says
        // that nothing is, which it also says now and then of a selection that
        // stands. A copy tells; where nothing is selected it copies nothing, and
        // the window never takes the clipboard.
        return Copy([] {}, keepSelected, collapseUnlanded, true);
    }
    const bool blank = *text == " ";
    if (!keepSelected || blank) {
        CollapseSelection(*text);
    }
    clock.DoEvents();
    return blank ? std::string() : *text;
}

std::optional<std::string> KeystrokeOutput::Read(const std::function<void()>& select,
                                                 bool keepSelected, bool collapseUnlanded) {
    if (clipboard.SelectionReadable()) {
        return ReadSelected(select, keepSelected, collapseUnlanded);
    }
    return Copy(select, keepSelected, collapseUnlanded, false);
}

std::optional<std::string> KeystrokeOutput::Copy(const std::function<void()>& select,
                                                 bool keepSelected, bool collapseUnlanded,
                                                 bool selectedBefore) {
    std::optional<ClipboardContent> user;
    Copied copied;
    {
        Borrowed borrowed(*this);
        // Nothing is selected before the clipboard is ours: a busy clipboard leaves
        // the target as it was.
        if (!borrowed.saved || !SetClipboardText(kMarker)) {
            if (selectedBefore) {
                // Selected already: it may stand, as after a copy that never landed.
                if (collapseUnlanded) {
                    CollapseSelection(1);
                    return std::string();
                }
                unsettled = Unsettled{std::nullopt, 0, true};
            }
            return std::nullopt;
        }
        select();
        copied = CopyWithMarker();
        // A blank, or nothing the clipboard shows, is no word to type over.
        const bool nothingToKeep = copied.text.empty() || copied.text == kMarker;
        if (copied.landed && (!keepSelected || nothingToKeep)) {
            CollapseSelection(copied.text);
        } else if (!copied.landed && collapseUnlanded) {
            CollapseSelection(1);
        }
        user = borrowed.saved;
        clock.DoEvents();
    }
    if (!copied.landed) {
        // Whether something is selected is not known until the copy lands, if ever;
        // a late copy would also leave the selected text on the user's clipboard.
        unsettled = Unsettled{std::move(*user), clipboard.ChangeCount(), !collapseUnlanded};
        if (collapseUnlanded) {
            return std::string();
        }
        return std::nullopt;
    }
    return copied.text == kMarker ? std::string() : copied.text;
}

std::optional<std::string> KeystrokeOutput::ReadBeforeCaret(bool oneChar, bool textBeforeCaret) {
    if (oneChar) {
        return Read([this] { SelectBack(1); }, false, textBeforeCaret);
    }
    return Read([this] { SelectPrevWord(); }, false);
}

std::optional<std::string> KeystrokeOutput::SelectWordBeforeCaret() {
    return Read([this] { SelectPrevWord(); }, true);
}

void KeystrokeOutput::Settle() {
    if (!unsettled) {
        return;
    }
    if (!unsettled->userClipboard) {
        SettleSelected();
        return;
    }
    const Unsettled late = *unsettled;
    const auto start = clock.NowMs();
    // Only a selection that may still stand is worth waiting for.
    while (late.selectionLeft && unsettled && !Landed(late.changeCount) &&
           clock.NowMs() - start < kCopyWaitMs) {
        clock.WaitFor(1);
    }
    if (!unsettled) {
        return;  // the user acted meanwhile: the selection is gone
    }
    unsettled.reset();
    if (clipboard.ChangeCount() == late.changeCount) {
        return;  // nothing was selected after all
    }
    // A late copy took the user's clipboard, or emptied it: it is put back either way.
    const std::string selected = GetClipboardText();
    Retry([&] { return clipboard.Restore(*late.userClipboard); });
    if (late.selectionLeft) {
        CollapseSelection(selected);
    }
    clock.DoEvents();
}

void KeystrokeOutput::SettleSelected() {
    const auto text = AskSelected();
    if (!unsettled) {
        return;  // the user acted meanwhile: the selection is gone
    }
    unsettled.reset();
    if (text && !text->empty()) {
        CollapseSelection(*text);
        clock.DoEvents();
    }
}

bool KeystrokeOutput::ForegroundChanged() {
    const WindowId w = desktop.ForegroundWindow();
    if (w == lastForeground) {
        return false;
    }
    lastForeground = w;
    return true;
}

}  // namespace nq
