#pragma once

#include <string>
#include <string_view>

#include "dictionary/dictionary.h"

namespace nq {

// The rules a word must pass to be added to the dictionary, the same whether the user
// adds it with pad . while typing, in the Words window or by importing a words file.
struct NewWord {
    enum class Verdict {
        kNothing,  // empty, spaces only, or a run of punctuation marks: nothing to add
        kExists,   // the dictionary holds it already (any letter case)
        kInvalid,  // holds a character outside codes 33-126
        kValid,
    };

    Verdict verdict = Verdict::kNothing;
    // The word as it is stored (spaces around it removed, letter case kept); its key
    // when valid.
    std::string word;
    std::string key;
};

// Throws DictionaryError when the lookup fails.
NewWord CheckNewWord(Dictionary& dictionary, std::string_view word);

}  // namespace nq
