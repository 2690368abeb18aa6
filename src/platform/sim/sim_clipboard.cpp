/*
 * Simulates a clipboard seen from two sides. The program's reads and writes go through Held() and
 * fail while another program holds it; the App methods skip that check. New content passes through
 * SetContent, which raises the change count.
 */
#include "platform/sim/sim_clipboard.h"

namespace nq::sim {

bool SimClipboard::Held() {
    // A hold until 500 still fails calls at 499 and ends at 500.
    if (clock.NowMs() < heldUntil) {
        ++failed;
        return true;
    }
    return false;
}

std::optional<std::string> SimClipboard::GetText() {
    if (Held()) {
        return std::nullopt;
    }
    return AppPasteText();
}

std::string SimClipboard::AppPasteText() const {
    for (const auto& [format, bytes] : content.formats) {
        if (format == kText) {
            return bytes;
        }
    }
    return {};
}

bool SimClipboard::SetText(const std::string& text) {
    if (Held()) {
        return false;
    }
    SetContent({{{kText, text}}});
    return true;
}

std::optional<ClipboardContent> SimClipboard::Snapshot() {
    if (Held()) {
        return std::nullopt;
    }
    return content;
}

bool SimClipboard::Restore(const ClipboardContent& saved) {
    if (Held()) {
        return false;
    }
    SetContent(saved);
    return true;
}

void SimClipboard::AppCopy(const std::string& text) {
    ClipboardContent copied{{{kText, text}}};
    // Decided when the copy is made, not when it lands. An emptied copy still counts as a change.
    if (emptyingCopies > 0) {
        --emptyingCopies;
        copied = {};
    }
    if (copyDelayMs <= 0) {
        SetContent(std::move(copied));
        return;
    }
    clock.At(clock.NowMs() + copyDelayMs, [this, copied] { SetContent(copied); });
}

void SimClipboard::RequestSelected() {
    // Dropped first, so a silent window leaves no answer rather than an old one.
    selectedAnswer.reset();
    if (!selectionSilent && selection) {
        selectedAnswer = selection();
    }
}

}  // namespace nq::sim
