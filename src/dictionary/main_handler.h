#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/ft_iterator.h"
#include "engines/prediction.h"
#include "keys/type_modes.h"
#include "platform/keypad_view.h"
#include "settings/settings.h"

namespace nq {

// The prediction driver: turns the phone-key codes of the SingleTap modes into the
// text the word being typed should show, moving the candidate iterator. SingleTap
// shows a candidate only as far as typed; SingleTap+ shows all of it, the proposed
// rest after a completion mark. A digit sequence no word fits gives a made-up word.
class MainHandler : public Prediction {
  public:
    static constexpr const char* kNoMatch = "can't find match";

    // The candidates around the word in the text, as pad * and pad / walk them, each as
    // the text would show it (SingleTap+ whole, SingleTap as far as typed).
    struct Candidates {
        // Offered before the word shown, first first: pad / steps back through them.
        std::vector<std::string> earlier;
        // The word in the text; empty when no word of letters is under way.
        std::string shown;
        // What the next presses of pad * would show, in turn.
        std::vector<std::string> next;
    };

    MainHandler(Dictionary& dictionary, const TypeModeQuery& modes, KeypadView& view,
                const Settings& settings);

    // Startup: no word under way, both texts empty.
    void InitPrediction();

    std::string PredictKey(int code, bool changedWindow) override;
    int TypedLength() const override { return iterator.deepnessLevel; }
    std::string GetLastWord() const override { return lastWord; }
    void ResumeWord(const std::string& text) override;
    void ResetPrediction() override;
    void LineEnded() override;
    void ReadBeforeCaret(const std::string& text) override;
    // The word the next word follows, lower-cased; empty when not known.
    const std::string& PreviousWord() const { return previous; }

    // The candidates of the word under way, looking up to `ahead` presses of pad *
    // ahead. The walk is put back as it was: what the next key shows does not change.
    // Throws DictionaryError when the store fails.
    Candidates CandidatesAround(std::size_t ahead);
    // Called whenever the word under way is forgotten.
    void SetResetListener(std::function<void()> listener) { resetListener = std::move(listener); }

    // The text last returned: what the target shows for the word being typed.
    const std::string& CurrentWord() const { return currentWord; }
    FTiterator& Iterator() { return iterator; }

  private:
    // The word shown is taken (accepted, or ended by a mark): priority + 1 when it is the
    // candidate last offered and, after a known word, the pair, in one write; then it is
    // the word before the next one. Marks taken end their run instead.
    void TakeShownWord();
    void Accept();
    void Letter(int code, bool exact);
    void Punctuation(bool exact);
    std::string Format(std::string word) const;
    bool UseWordBefore() const { return settings.useWordBefore != 0; }
    // Tells the iterator the word before, or none when the setting is off.
    void SyncPrevious();
    // Whether marks (pad 7) are being shown rather than a word.
    bool MarksUnderWay() const;
    // The marks shown end: a sentence mark forgets the word before.
    void MarksEnded();
    void ForgetPrevious();

    Dictionary& dictionary;
    const TypeModeQuery& modes;
    KeypadView& view;
    const Settings& settings;
    FTiterator iterator;
    std::string currentWord;
    std::string lastWord;
    std::function<void()> resetListener;
    // The word before the word under way, and the one before that (stepping back into
    // the last word with a delete makes it known again); lower-cased, empty: not known.
    std::string previous;
    std::string beforePrevious;
    // The last delete went back beyond the word under way (or there was none).
    bool deletedBackOverWord = false;
};

}  // namespace nq
