#include "dictionary/word_adder.h"

#include "dictionary/dictionary_error.h"
#include "engines/keypad_tables.h"
#include "engines/keystroke_output.h"

namespace nq {

WordAdder::WordAdder(Dictionary& dictionary, const Settings& settings, KeypadView& view,
                     ErrorMessage& errors)
    : dictionary(dictionary), settings(settings), view(view), errors(errors) {}

void WordAdder::AddWord(const std::string& word) {
    if (word.empty()) {
        return;
    }
    // Turns away the comma and any run of the punctuation list that begins with it: the
    // first character must be one of the letter-to-digit table's text (a digit or the
    // comma) and the whole word part of the punctuation list.
    if (kLetterDigitList.find(word.front()) != std::string_view::npos &&
        punctuationCycle.find(word) != std::string_view::npos) {
        return;
    }
    const std::string lw = Dictionary::LowerCase(TrimSpaces(word));
    if (lw.empty()) {
        return;  // spaces only: nothing to add
    }
    if (dictionary.FindWord(lw)) {
        if (settings.autoAdd == 0) {
            view.ShowInfo("'" + word + "' already exists", false);
        }
        return;
    }
    if (!Dictionary::IsPrintableWord(lw)) {
        errors.Set(kInvalidWord);
        return;
    }
    std::string key;
    for (char c : lw) {
        key += Dictionary::letterKey(c);
    }
    try {
        // The word keeps its letter case: added as Paris, it is offered as Paris.
        dictionary.InsertWord(TrimSpaces(word), key, 1, 0);
    } catch (const DictionaryError& e) {
        errors.Set("'" + word + "' could not be added. " + e.what());
        return;
    }
    view.ShowInfo("'" + word + "' was added", false);
}

}  // namespace nq
