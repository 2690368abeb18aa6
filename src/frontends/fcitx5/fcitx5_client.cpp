/*
 * Shows the engines' output through an fcitx5 input context: preedit, committed text, forwarded
 * keys, candidates, mode and info. SetContext chooses the context the other methods act on, and
 * most do nothing without one. ShowPreedit remembers the text it put in the field itself, so that
 * Committed and PreeditCommittedElsewhere can tell whether the field has already taken that text.
 */
#include "frontends/fcitx5/fcitx5_client.h"

#include <fcitx-utils/utf8.h>
#include <fcitx/candidatelist.h>
#include <fcitx/inputpanel.h>

#include <algorithm>

#include "ime/ime_keys.h"

namespace nq {

namespace {

// Candidates shown per page of the list; the engines' lists are short.
constexpr int kPageSize = 10;

}  // namespace

void Fcitx5Client::SetContext(fcitx::InputContext* context) {
    // The watched reference does not own the context: it yields null once the context is
    // destroyed, so each method fetches the pointer anew and checks it.
    ic = context != nullptr ? context->watch()
                            : fcitx::TrackableObjectReference<fcitx::InputContext>();
    inFieldPreedit.clear();
    preeditTaken = false;
}

void Fcitx5Client::ShowPreedit(const std::string& text, int marked) {
    auto* context = ic.get();
    if (context == nullptr) {
        return;
    }
    // Empty text leaves this preedit empty, and setting it below clears the one shown before.
    fcitx::Text preedit;
    if (!text.empty()) {
        // The proposed rest of the word stands apart from what the keys spelled.
        const std::size_t chars = fcitx::utf8::length(text);
        // `marked` counts characters from the end and is clamped to the text: for "größe" with 1
        // marked, keep is 4 and split is 6 bytes, since ö and ß take two each. With 9 marked, keep
        // is 0 and the whole text is highlighted.
        const std::size_t keep =
            chars - std::min(chars, static_cast<std::size_t>(std::max(marked, 0)));
        const auto split =
            static_cast<std::size_t>(fcitx::utf8::ncharByteLength(text.begin(), keep));
        if (split > 0) {
            preedit.append(text.substr(0, split), fcitx::TextFormatFlag::Underline);
        }
        if (split < text.size()) {
            preedit.append(text.substr(split),
                           {fcitx::TextFormatFlag::Underline, fcitx::TextFormatFlag::HighLight});
        }
        // The cursor is a byte offset, here the end of the text.
        preedit.setCursor(static_cast<int>(text.size()));
    }
    // A field that shows no preedit of its own gets it in the input panel.
    const bool inField = context->capabilityFlags().test(fcitx::CapabilityFlag::Preedit);
    if (inField) {
        context->inputPanel().setClientPreedit(preedit);
    } else {
        context->inputPanel().setPreedit(preedit);
    }
    // Only a preedit inside the field can be committed by the field, so one shown in the panel is
    // remembered as empty.
    inFieldPreedit = inField ? text : std::string();
    preeditTaken = false;
    context->updatePreedit();
    context->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

void Fcitx5Client::Commit(const std::string& text) {
    if (auto* context = ic.get()) {
        // The flag is up during the call, so that a commit reported back meanwhile is not taken
        // for the field's own.
        committing = true;
        context->commitString(text);
        committing = false;
    }
}

void Fcitx5Client::Committed(const fcitx::InputContext* context, const std::string& text) {
    // Counts only a commit in the current context whose text equals the whole in-field preedit.
    if (!committing && context == ic.get() && !inFieldPreedit.empty() && text == inFieldPreedit) {
        preeditTaken = true;
    }
}

bool Fcitx5Client::PreeditCommittedElsewhere(bool leaving) const {
    const auto* context = ic.get();
    if (context == nullptr || inFieldPreedit.empty()) {
        return false;
    }
    // A client with ClientUnfocusCommit commits its preedit itself on losing the focus, so when
    // leaving, the capability alone is enough, without a commit having been seen.
    return preeditTaken ||
           (leaving && context->capabilityFlags().test(fcitx::CapabilityFlag::ClientUnfocusCommit));
}

void Fcitx5Client::ForwardKey(int vk) {
    auto* context = ic.get();
    const std::uint32_t sym = KeysymOfVk(vk);
    // A key with no keysym is dropped.
    if (context == nullptr || sym == 0) {
        return;
    }
    const fcitx::Key key(static_cast<fcitx::KeySym>(sym));
    // The press goes first, then the release, so the application sees a complete keystroke.
    context->forwardKey(key, false);
    context->forwardKey(key, true);
}

std::optional<Surrounding> Fcitx5Client::SurroundingText() {
    auto* context = ic.get();
    if (context == nullptr ||
        !context->capabilityFlags().test(fcitx::CapabilityFlag::SurroundingText) ||
        !context->surroundingText().isValid()) {
        return std::nullopt;
    }
    const auto& surrounding = context->surroundingText();
    // The cursor is counted in characters, not bytes.
    return Surrounding{surrounding.text(), static_cast<int>(surrounding.cursor())};
}

void Fcitx5Client::ShowCandidates(const std::vector<std::string>& words, int marked) {
    auto* context = ic.get();
    if (context == nullptr) {
        return;
    }
    if (words.empty()) {
        // A null list removes the candidates shown before.
        context->inputPanel().setCandidateList(nullptr);
    } else {
        auto list = std::make_unique<fcitx::CommonCandidateList>();
        list->setPageSize(kPageSize);
        // The words are picked with the pad's own keys, not by number.
        list->setLabels(std::vector<std::string>(kPageSize, ""));
        list->setLayoutHint(fcitx::CandidateLayoutHint::Horizontal);
        for (const auto& word : words) {
            list->append<fcitx::DisplayOnlyCandidateWord>(fcitx::Text(word));
        }
        // With no valid mark, the list keeps its initial page and cursor. Otherwise the page must
        // follow the mark: word 12 is on page 1, counting from 0.
        if (marked >= 0 && marked < static_cast<int>(words.size())) {
            list->setPage(marked / kPageSize);
            list->setGlobalCursorIndex(marked);
        }
        context->inputPanel().setCandidateList(std::move(list));
    }
    context->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

void Fcitx5Client::ShowMode(int mode) {
    auto* context = ic.get();
    // The menu is told the mode even when there is no context; only the status area update needs
    // one.
    menu.Show(mode, context);
    if (context != nullptr) {
        // The input method's sub-mode label is the mode's name.
        context->updateUserInterface(fcitx::UserInterfaceComponent::StatusArea);
    }
}

void Fcitx5Client::ShowInfo(const std::string& text) {
    auto* context = ic.get();
    if (context == nullptr) {
        return;
    }
    context->inputPanel().setAuxUp(fcitx::Text(text));
    context->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

}  // namespace nq
