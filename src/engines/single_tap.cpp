#include "engines/single_tap.h"

#include <algorithm>

#include "engines/multi_tap.h"
#include "keys/ascii_case.h"
#include "keys/utf8_steps.h"
#include "keys/word_text.h"
#include "platform/log_sink.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

// hello -> Hello -> HELLO -> hello; a word that starts with no letter stays.
std::string CycledCase(const std::string& w) {
    if (w.empty()) {
        return w;
    }
    if (IsLower(w[0])) {
        std::string out = w;
        out[0] = ToUpper(w[0]);
        return out;
    }
    if (IsUpper(w[0])) {
        return w != Upper(w) ? Upper(w) : Lower(w);
    }
    return w;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\n';
}

}  // namespace

SingleTapEngine::SingleTapEngine(KeybState& state, TextTarget& output, KeypadTables& tables,
                                 OfficeWindows& office, Desktop& desktop, Settings& settings,
                                 Prediction& prediction, WordAdding& words)
    : state(state),
      output(output),
      tables(tables),
      office(office),
      desktop(desktop),
      settings(settings),
      prediction(prediction),
      words(words) {}

void SingleTapEngine::SingleTapKey(int k) {
    const bool changedWindow = output.ForegroundChanged();
    const unsigned seen = state.foreignInputs;
    try {
        output.Settle();
        HandleKey(k, changedWindow);
    } catch (const std::exception& e) {
        // The dictionary failed: the rest of this key is abandoned, the next
        // key starts afresh from the prediction's state.
        LogLine(std::string("SingleTap dropped the rest of a key: ") + e.what());
    } catch (...) {
        LogLine("SingleTap dropped the rest of a key after an unknown error");
    }
    if (state.foreignInputs != seen) {
        EndWord();  // the user acted while the key was being typed
    }
    output.WordUnderWay(CharCount(shown.text));
}

void SingleTapEngine::EndWord() {
    prediction.ResetPrediction();
    Forget();
    acceptedTail.clear();
    typedLast = false;
    output.WordUnderWay(0);
}

bool SingleTapEngine::WantsTypingKey(int code) {
    if (!shown.text.empty()) {
        return true;  // a word under way: accept it, or delete within it
    }
    // With nothing shown, Space and Enter do what they do by themselves. Backspace
    // may make the word before the caret current again, when the engine typed it.
    if (code != vk::Subtract || !typedLast) {
        return false;
    }
    return InOffice() ? !acceptedTail.empty() : settings.fastDelete == 0;
}

void SingleTapEngine::Forget() {
    shown = {};
}

int SingleTapEngine::TypedChars() const {
    return CharCount(shown.text) - shown.completion;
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
        // What was shown stays in the window it was typed in.
        Forget();
        acceptedTail.clear();
    }
    typedLast = true;
    if (k == vk::Decimal) {
        if (!InOffice()) {
            AddWordBeforeCaret();
        }
        return;
    }
    if (k == vk::Add) {
        if (!InOffice()) {
            CycleCase();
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
    if (k == vk::Numpad0) {
        Accept(last, enterFlag);
    } else if (k == vk::Subtract) {
        Delete();
    } else if (!t.empty()) {
        ShowText(k, t);
    }
}

void SingleTapEngine::ShowText(int k, const std::string& t) {
    const bool terminal = InTerminal();
    // A letter that starts a new word (the first, or the first after a mark)
    // erases none of what stands before it.
    const bool walk = k == vk::Multiply || k == vk::Divide;
    const int typed = walk || prediction.TypedLength() > 1 ? TypedChars() : 0;
    if (k == vk::Numpad7) {
        // The word is kept whole, the mark goes after it.
        if (!terminal) {
            output.CollapseSelection(shown.completion);
        }
    } else if (terminal) {
        output.SendBackspaces(typed + shown.completion);
    } else {
        if (shown.completion > 0) {
            output.PressKey(vk::Back);  // the selected completion
        }
        output.SendBackspaces(typed);
    }
    TypeShownText(WithoutMarks(t));
    const auto mark = t.rfind(kCompletionMark);
    shown.text = WithoutMarks(t);
    shown.completion = mark == std::string::npos ? 0 : CharCount(t.substr(mark + 1));
    if (!terminal) {
        output.SelectBack(shown.completion);
    }
}

void SingleTapEngine::TypeShown(char c) {
    if (IsLower(c) || (c >= '0' && c <= '9')) {
        output.TypeChar(static_cast<unsigned char>(c));
    } else if (IsUpper(c)) {
        output.ShiftTypeChar(static_cast<unsigned char>(ToLower(c)));
    } else if (c == ' ' || c == '\t' || c == '\n') {
        output.TypeChar(static_cast<unsigned char>(c));  // a blank the word selection took along
    } else {
        output.TypeMark(static_cast<unsigned char>(c));  // where the layout keeps it
    }
}

void SingleTapEngine::TypeShownText(const std::string& text) {
    for (char c : text) {
        TypeShown(c);
    }
}

void SingleTapEngine::Accept(const std::string& last, bool enterFlag) {
    if (settings.autoAdd == 1) {
        words.AddWord(WithoutMarks(last));
    }
    // A shown completion is kept: its selection collapses to its end. A terminal
    // selects nothing; the completion stands there as typed.
    if (!InTerminal()) {
        output.CollapseSelection(shown.completion);
    }
    output.PressKey(enterFlag ? vk::Return : vk::Space);
    if (enterFlag) {
        prediction.LineEnded();
    }
    acceptedTail = shown.text;
    acceptedTail += enterFlag ? '\n' : ' ';
    Forget();
}

void SingleTapEngine::Delete() {
    const bool terminal = InTerminal();
    const bool wordShown = !shown.text.empty();
    if (shown.completion > 0) {
        // The completion goes; the typed letters stay.
        output.SendBackspaces(terminal ? shown.completion : 1);
        for (int i = 0; i < shown.completion; ++i) {
            DropLastChar(shown.text);
        }
        shown.completion = 0;
    } else {
        output.PressKey(vk::Back);
        DropLastChar(shown.text);
    }
    if (InOffice() || settings.fastDelete != 0) {
        const std::string typed = prediction.GetLastWord();
        if (!typed.empty()) {
            prediction.ResumeWord(typed);
            shown.text = typed;
        } else if (!wordShown && InOffice()) {
            ResumeFromMemory();
        }
        return;
    }
    ResumeWordBeforeCaret();
}

void SingleTapEngine::ResumeFromMemory() {
    // Nothing is read back here: what the engine itself accepted last is the only
    // word it can know before the caret.
    DropLastChar(acceptedTail);
    if (acceptedTail.empty() || IsBlank(acceptedTail.back())) {
        acceptedTail.clear();
        return;
    }
    prediction.ResumeWord(Lower(acceptedTail));
    shown.text = acceptedTail;
    acceptedTail.clear();
}

void SingleTapEngine::ResumeWordBeforeCaret() {
    // The word before the caret, whatever typed it, becomes the current word.
    const auto c = output.ReadBeforeCaret(true);
    if (!c) {
        EndWord();  // what is before the caret is not known
        return;
    }
    const std::string lower = Lower(TrimSpaces(*c));
    if (lower.size() != 1 || !IsLower(lower[0])) {
        return;
    }
    const auto copied = output.ReadBeforeCaret(false);
    if (!copied) {
        EndWord();
        return;
    }
    const std::string word = TrimSpaces(*copied);
    prediction.ResumeWord(Lower(word));
    shown = {word, 0};
    acceptedTail.clear();
}

void SingleTapEngine::AddWordBeforeCaret() {
    if (!shown.text.empty()) {
        // The word under way is known: the letters before the caret are its typed part.
        std::string typed = shown.text;
        for (int i = 0; i < shown.completion; ++i) {
            DropLastChar(typed);
        }
        words.AddWord(TrimSpaces(typed));
        return;
    }
    if (const auto w = output.ReadBeforeCaret(false)) {
        prediction.ReadBeforeCaret(*w);
        words.AddWord(TrimSpaces(*w));
    }
}

void SingleTapEngine::CycleCase() {
    if (shown.text.empty()) {
        const auto c = output.ReadBeforeCaret(true);
        const std::string lower = c ? Lower(TrimSpaces(*c)) : std::string();
        if (lower.size() == 1 && IsLower(lower[0])) {
            CycleCaseOfWordBeforeCaret();
        }
        return;
    }
    // The word under way, as shown (made-up marks and all): its typed part joins a
    // selected completion in one selection, the word is typed over it in its new
    // case, and the completion is selected again. The prediction is not told: the
    // next letter shows the word as the dictionary holds it.
    const std::string cycled = CycledCase(shown.text);
    if (cycled == shown.text) {
        return;
    }
    output.SelectBack(TypedChars());
    TypeShownText(cycled);
    output.SelectBack(shown.completion);
    shown.text = cycled;
}

void SingleTapEngine::CycleCaseOfWordBeforeCaret() {
    const auto w = output.SelectWordBeforeCaret();
    if (!w || w->empty()) {
        return;
    }
    // Typed over the selection. Only letters change case: digits and marks are
    // typed as they were.
    TypeShownText(CycledCase(*w));
    prediction.ReadBeforeCaret(*w);
}

}  // namespace nq
