#include "dictionary/word_adder.h"

#include "dictionary/dictionary_error.h"
#include "engines/keypad_tables.h"

namespace nq {

namespace {

std::string TrimmedLower(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    std::string result = text.substr(first, last - first + 1);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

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
    const std::string lw = TrimmedLower(word);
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
        dictionary.InsertWord(Trimmed(word), key, 1, 0);
    } catch (const DictionaryError& e) {
        errors.Set("'" + word + "' could not be added. " + e.what());
        return;
    }
    view.ShowInfo("'" + word + "' was added", false);
}

}  // namespace nq
