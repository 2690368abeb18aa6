#include "engines/single_tap.h"

#include <algorithm>

#include "engines/ascii_case.h"
#include "engines/multi_tap.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

std::string WithoutMarks(std::string s) {
    std::erase(s, kCompletionMark);
    return s;
}

}  // namespace

SingleTapEngine::SingleTapEngine(KeyBuffer& buffer, KeystrokeOutput& output, KeypadTables& tables,
                                 OfficeWindows& office, Desktop& desktop, Settings& settings,
                                 Prediction& prediction, WordAdding& words)
    : buffer(buffer),
      output(output),
      tables(tables),
      office(office),
      desktop(desktop),
      settings(settings),
      prediction(prediction),
      words(words) {}

void SingleTapEngine::SingleTapKey() {
    const int k = buffer.GetKey();
    const bool changedWindow = output.ForegroundChanged();
    try {
        HandleKey(k, changedWindow);
    } catch (...) {
        // The dictionary failed: the rest of this key is abandoned, the next
        // key starts afresh from the prediction's state.
    }
}

int SingleTapEngine::PhoneCode(int k) const {
    std::size_t index = 0;
    if (k == vk::Divide) {
        index = 11;
    } else if (k == vk::Subtract) {
        index = 12;
    } else if (k >= vk::Numpad0 && k - vk::Numpad0 < static_cast<int>(tables.padCodes.size())) {
        index = static_cast<std::size_t>(k - vk::Numpad0);
    } else {
        return -1;
    }
    return tables.padCodes[index];
}

void SingleTapEngine::HandleKey(int k, bool changedWindow) {
    if (changedWindow) {
        shownCompletion = 0;  // it stays in the window it was typed in
    }
    if (k == vk::Decimal) {
        if (!InOffice()) {
            words.AddWord(TrimSpaces(output.ReadBeforeCaret(false)));
        }
        return;
    }
    if (k == vk::Add) {
        if (!InOffice()) {
            const std::string c = Lower(TrimSpaces(output.ReadBeforeCaret(true)));
            if (c.size() == 1 && IsLower(c[0])) {
                CycleCaseOfWordBeforeCaret();
            }
        }
        return;
    }
    bool enterFlag = false;
    if (k == vk::Return || k == vk::Separator) {
        enterFlag = true;
        k = vk::Numpad0;
    }
    const int code = PhoneCode(k);
    if (code < 0) {
        return;
    }
    const std::string t = prediction.PredictKey(code, changedWindow);
    const std::string last = prediction.GetLastWord();
    if (!t.empty()) {
        ShowText(k, t);
    } else if (k == vk::Numpad0) {
        Accept(last, enterFlag);
    } else if (k == vk::Subtract) {
        Delete();
    }
}

void SingleTapEngine::ShowText(int k, const std::string& t) {
    // The letters the target shows now: before a letter key the word had one less.
    const bool walk = k == vk::Multiply || k == vk::Divide;
    const int d = prediction.TypedLength() - (walk ? 0 : 1);
    const bool terminal = InTerminal();
    if (k == vk::Numpad7) {
        if (!terminal) {
            output.KeyPress(vk::Right, 0);
            output.KeyPress(vk::Space, 0);
            output.KeyPress(vk::Back, 0);
        }
        shownCompletion = 0;  // the word is kept whole before its mark
    } else if (terminal) {
        output.SendBackspaces(d + shownCompletion);
    } else {
        // The Space replaces a selected completion; the Backspaces take it and the
        // shown letters away.
        output.KeyPress(vk::Space, 0);
        output.SendBackspaces(d + 1);
    }
    for (char c : t) {
        if (c != kCompletionMark) {
            TypeShown(c);
        }
    }
    const auto mark = t.rfind(kCompletionMark);
    shownCompletion = mark == std::string::npos ? 0 : static_cast<int>(t.size() - mark - 1);
    if (mark != std::string::npos && !terminal) {
        output.KeyDown(vk::Shift, 0);
        for (std::size_t i = mark + 1; i < t.size(); ++i) {
            output.KeyPress(vk::Left, vk::ExtendedKey);
        }
        output.KeyUp(vk::Shift, 0);
    }
}

void SingleTapEngine::TypeShown(char c) {
    if (unshiftedChars.find(c) != std::string_view::npos) {
        output.TypeChar(static_cast<unsigned char>(c));
    } else if (IsUpper(c)) {
        output.ShiftTypeChar(static_cast<unsigned char>(ToLower(c)));
    } else if (c == ' ' || c == '\t' || c == '\n') {
        output.TypeChar(static_cast<unsigned char>(c));  // a blank the word selection took along
    } else {
        output.ShiftTypeChar(static_cast<unsigned char>(UnshiftedChar(c)));
    }
}

void SingleTapEngine::Accept(const std::string& last, bool enterFlag) {
    if (settings.autoAdd == 1) {
        words.AddWord(WithoutMarks(last));
    }
    // A selected completion is kept: Right collapses the selection to its end (the
    // editors of this desktop all do so). Only a shown completion is selected, so
    // there is nothing to collapse otherwise, and the clipboard is left alone.
    if (InTerminal()) {
        shownCompletion = 0;  // nothing is selected there; the completion stays as typed
    } else if (last.find(kCompletionMark) != std::string::npos) {
        output.KeyPress(vk::Right, vk::ExtendedKey);
    }
    output.KeyPress(enterFlag ? vk::Return : vk::Space, 0);
}

void SingleTapEngine::Delete() {
    // The selected completion, or else the last letter.
    output.SendBackspaces(InTerminal() ? std::max(1, shownCompletion) : 1);
    shownCompletion = 0;
    if (InOffice() || settings.fastDelete != 0) {
        const std::string typed = prediction.GetLastWord();
        if (!typed.empty()) {
            prediction.ResumeWord(typed);
        }
        return;
    }
    // The word before the caret, whatever typed it, becomes the current word.
    const std::string c = Lower(TrimSpaces(output.ReadBeforeCaret(true)));
    if (c.size() == 1 && IsLower(c[0])) {
        output.SelectPrevWord();
        const std::string copied = output.ClipboardExchange(true);
        prediction.ResumeWord(Lower(TrimSpaces(copied)));
    }
}

void SingleTapEngine::CycleCaseOfWordBeforeCaret() {
    output.SelectPrevWord();
    std::string w = output.ClipboardExchange(false);
    if (w.empty()) {
        return;
    }
    const char h = w[0];
    if (IsLower(h)) {
        w[0] = ToUpper(h);  // hello -> Hello
    } else if (IsUpper(h)) {
        w = w != Upper(w) ? Upper(w) : Lower(w);  // Hello -> HELLO -> hello
    }
    // Typed over the selection. Only letters change case: digits and marks are
    // typed as they were.
    for (char c : w) {
        TypeShown(c);
    }
}

}  // namespace nq
