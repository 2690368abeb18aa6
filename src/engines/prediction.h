#pragma once

#include <string>

#include "keys/word_text.h"

namespace nq {

// Word prediction as the SingleTap engine uses it.
class Prediction {
  public:
    virtual ~Prediction() = default;
    // The text the word being typed should now show, for one phone-key code.
    virtual std::string PredictKey(int code, bool changedWindow) = 0;
    // Digits typed in the current word.
    virtual int TypedLength() const = 0;
    // The word accepted last (as shown), or the typed letters kept by a delete.
    virtual std::string GetLastWord() const = 0;
    // Makes a word already in the target the current word again.
    virtual void ResumeWord(const std::string& text) = 0;
    // Forgets the word being predicted, and the texts kept for it.
    virtual void ResetPrediction() = 0;
    // A line ended (Enter): the next word follows no word.
    virtual void LineEnded() = 0;
    // The text just before the caret was read back while no word was under way: its last
    // word is the one the next word follows.
    virtual void ReadBeforeCaret(const std::string& text) = 0;
};

}  // namespace nq
