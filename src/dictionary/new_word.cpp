#include "dictionary/new_word.h"

#include "keys/keypad_tables.h"
#include "keys/word_text.h"

namespace nq {

NewWord CheckNewWord(Dictionary& dictionary, std::string_view word) {
    NewWord result;
    if (word.empty()) {
        return result;
    }
    // Turns away the comma and any run of the punctuation list that begins with it: the
    // first character must be one of the letter-to-digit table's text (a digit or the
    // comma) and the whole word part of the punctuation list.
    if (kLetterDigitList.find(word.front()) != std::string_view::npos &&
        punctuationCycle.find(word) != std::string_view::npos) {
        return result;
    }
    const std::string trimmed = TrimSpaces(std::string(word));
    const std::string lw = Dictionary::LowerCase(trimmed);
    if (lw.empty()) {
        return result;  // spaces only: nothing to add
    }
    result.word = trimmed;
    if (dictionary.FindWord(lw)) {
        result.verdict = NewWord::Verdict::kExists;
        return result;
    }
    if (!Dictionary::IsPrintableWord(lw)) {
        result.verdict = NewWord::Verdict::kInvalid;
        return result;
    }
    // The word keeps its letter case: added as Paris, it is offered as Paris.
    result.verdict = NewWord::Verdict::kValid;
    result.key = Dictionary::wordKey(lw);
    return result;
}

}  // namespace nq
