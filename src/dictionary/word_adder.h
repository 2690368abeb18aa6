#pragma once

#include <string>

#include "dictionary/dictionary.h"
#include "engines/word_adding.h"
#include "output/error_message.h"
#include "platform/keypad_view.h"
#include "settings/settings.h"

namespace nq {

// Adds a word the user typed to the dictionary with the lowest starting priority,
// and tells the user the outcome on the information line (or, for a word that cannot
// be stored, in an error box once the key has been handled).
class WordAdder : public WordAdding {
  public:
    static constexpr const char* kInvalidWord =
        "Word must be with only letters (a-z;A-Z) and without spaces";

    WordAdder(Dictionary& dictionary, const Settings& settings, KeypadView& view,
              ErrorMessage& errors);

    // A failing lookup throws DictionaryError to the calling engine.
    void AddWord(const std::string& word) override;

  private:
    Dictionary& dictionary;
    const Settings& settings;
    KeypadView& view;
    ErrorMessage& errors;
};

}  // namespace nq
