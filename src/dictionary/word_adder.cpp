/*
 * Adds one word to the dictionary and reports the outcome. CheckNewWord gives the verdict: nothing
 * to add ends in silence, an invalid word goes to the error message, and a valid one is written
 * and then announced in the view. A failed write goes to the error message as well.
 */
#include "dictionary/word_adder.h"

#include "dictionary/dictionary_error.h"
#include "dictionary/new_word.h"
#include "platform/log_sink.h"

namespace nq {

namespace {

// Text for the trace line; kValid leaves the switch and reaches the last return.
const char* VerdictText(NewWord::Verdict verdict) {
    switch (verdict) {
        case NewWord::Verdict::kNothing:
            return "nothing to add";
        case NewWord::Verdict::kExists:
            return "known already";
        case NewWord::Verdict::kInvalid:
            return "not a word";
        case NewWord::Verdict::kValid:
            break;
    }
    return "new";
}

}  // namespace

WordAdder::WordAdder(Dictionary& dictionary, const Settings& settings, KeypadView& view,
                     ErrorMessage& errors)
    : dictionary(dictionary), settings(settings), view(view), errors(errors) {}

void WordAdder::AddWord(const std::string& word) {
    // Stands outside the try block below, so a DictionaryError from the lookup reaches the caller;
    // only one from the write becomes a message.
    const NewWord checked = CheckNewWord(dictionary, word);
    if (Tracing(Trace::Words)) {
        TraceLine(Trace::Words, "add \"" + word + "\": " + VerdictText(checked.verdict));
    }
    switch (checked.verdict) {
        case NewWord::Verdict::kNothing:
            return;
        case NewWord::Verdict::kExists:
            // Said only with autoAdd at 0; otherwise a known word passes without a message.
            if (settings.autoAdd == 0) {
                view.ShowInfo("'" + word + "' already exists", false);
            }
            return;
        case NewWord::Verdict::kInvalid:
            errors.Set(kInvalidWord);
            return;
        case NewWord::Verdict::kValid:
            break;
    }
    try {
        // Kept for later while another run holds the file: added all the same.
        dictionary.WriteOrKeep([&] { dictionary.InsertWord(checked.word, checked.key, 1, 0); });
    } catch (const DictionaryError& e) {
        errors.Set("'" + word + "' could not be added. " + e.what());
        return;
    }
    view.ShowInfo("'" + word + "' was added", false);
}

}  // namespace nq
