#pragma once

#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/ft_iterator.h"
#include "engines/prediction.h"
#include "keys/type_modes.h"
#include "platform/keypad_view.h"

namespace nq {

// The prediction driver: turns the phone-key codes of the SingleTap modes into the
// text the word being typed should show, moving the candidate iterator. SingleTap
// shows a candidate only as far as typed; SingleTap+ shows all of it, the proposed
// rest after a completion mark. A digit sequence no word fits gives a made-up word.
class MainHandler : public Prediction {
  public:
    static constexpr const char* kNoMatch = "can't find match";

    MainHandler(Dictionary& dictionary, const TypeModeQuery& modes, KeypadView& view);

    // Startup: no word under way, both texts empty.
    void InitPrediction();

    std::string PredictKey(int code, bool changedWindow) override;
    int TypedLength() const override { return iterator.deepnessLevel; }
    std::string GetLastWord() const override { return lastWord; }
    void ResumeWord(const std::string& text) override;
    void ResetPrediction() override;

    // The text last returned: what the target shows for the word being typed.
    const std::string& CurrentWord() const { return currentWord; }
    FTiterator& Iterator() { return iterator; }

  private:
    // Priority + 1 of the word shown, when it is the candidate last offered.
    void RaiseShownWord();
    void Accept();
    void Letter(int code, bool exact);
    void Punctuation(bool exact);
    std::string Format(std::string word) const;

    Dictionary& dictionary;
    const TypeModeQuery& modes;
    KeypadView& view;
    FTiterator iterator;
    std::string currentWord;
    std::string lastWord;
};

}  // namespace nq
