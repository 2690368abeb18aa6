#pragma once

#include <string>

#include "engines/keyb_state.h"
#include "engines/mode_engine.h"
#include "engines/office_windows.h"
#include "engines/prediction.h"
#include "engines/word_adding.h"
#include "keys/keypad_tables.h"
#include "output/text_target.h"
#include "platform/desktop.h"
#include "settings/settings.h"

namespace nq {

// One press per letter with word prediction, in SingleTap and SingleTap+. For each
// key the prediction says what the word being typed should now show; the engine
// erases what it showed for the word and types that, selecting a proposed
// completion. It remembers exactly what it typed for the word, so that it erases
// no more and no less, and forgets it the moment the user acts on the application
// (a key the program does not take, a click): then the word is no longer in front
// of the caret, and the next key starts a new one.
class SingleTapEngine : public ModeEngine {
  public:
    SingleTapEngine(KeybState& state, TextTarget& output, KeypadTables& tables,
                    OfficeWindows& office, Desktop& desktop, Settings& settings,
                    Prediction& prediction, WordAdding& words);

    void HandleKey(int key) override { SingleTapKey(key); }
    bool WantsTypingKey(int code) override;
    void SingleTapKey(int k);
    // The user moved the caret, typed or clicked: the word under way is left as
    // it stands, unselected, and nothing is sent for it.
    void EndWord();

  private:
    // What the target shows for the word under way, as the engine typed it: the
    // text, whose last `completion` characters are the proposed rest (selected,
    // except in terminals, where they are typed plainly).
    struct Shown {
        std::string text;
        int completion = 0;
    };

    void HandleKey(int k, bool changedWindow);
    // The phone-key code of a queued key, -1 when it has none.
    int PhoneCode(int k) const;
    void ShowText(int k, const std::string& t);
    void Accept(const std::string& last, bool enterFlag);
    void Delete();
    // After a delete that left no word under way: the word before the caret, if it
    // can be known, becomes the current word.
    void ResumeWordBeforeCaret();
    void ResumeFromMemory();
    void AddWordBeforeCaret();
    void CycleCase();
    void CycleCaseOfWordBeforeCaret();
    // Types one character as the target should show it.
    void TypeShown(char c);
    void TypeShownText(const std::string& text);
    // Characters of the shown word before its completion.
    int TypedChars() const;
    // Forgets the word: nothing is shown for it any more.
    void Forget();
    bool InOffice() { return office.IsOfficeWindow(desktop.ForegroundWindow()); }
    bool InTerminal() { return office.IsTerminalWindow(desktop.ForegroundWindow()); }

    KeybState& state;
    TextTarget& output;
    KeypadTables& tables;
    OfficeWindows& office;
    Desktop& desktop;
    Settings& settings;
    Prediction& prediction;
    WordAdding& words;
    Shown shown;
    // Where nothing is read back (terminals, Office windows): the last word the
    // engine accepted and the blank it typed after it, so that deleting back over
    // the blank continues that word.
    std::string acceptedTail;
    // The engine typed last in this window: the text before the caret is its own.
    bool typedLast = false;
};

}  // namespace nq
