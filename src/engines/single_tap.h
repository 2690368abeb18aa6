#pragma once

#include <string>

#include "capture/key_buffer.h"
#include "capture/mode_engine.h"
#include "engines/keypad_tables.h"
#include "engines/keystroke_output.h"
#include "engines/office_windows.h"
#include "engines/prediction.h"
#include "engines/word_adding.h"
#include "platform/desktop.h"
#include "settings/settings.h"

namespace nq {

// One press per letter with word prediction, in SingleTap and SingleTap+. For each
// key the prediction says what the word being typed should now show; the engine
// erases what the target shows and types that, selecting a proposed completion.
class SingleTapEngine : public ModeEngine {
  public:
    SingleTapEngine(KeyBuffer& buffer, KeystrokeOutput& output, KeypadTables& tables,
                    OfficeWindows& office, Desktop& desktop, Settings& settings,
                    Prediction& prediction, WordAdding& words);

    void HandleKey() override { SingleTapKey(); }
    void SingleTapKey();

  private:
    void HandleKey(int k, bool changedWindow);
    // The phone-key code of a queued key, -1 when it has none.
    int PhoneCode(int k) const;
    void ShowText(int k, const std::string& t);
    void Accept(const std::string& last, bool enterFlag);
    void Delete();
    void CycleCaseOfWordBeforeCaret();
    // Types one character as the target should show it.
    void TypeShown(char c);
    bool InOffice() { return office.IsOfficeWindow(desktop.ForegroundWindow()); }
    bool InTerminal() { return office.IsTerminalWindow(desktop.ForegroundWindow()); }

    KeyBuffer& buffer;
    KeystrokeOutput& output;
    KeypadTables& tables;
    OfficeWindows& office;
    Desktop& desktop;
    Settings& settings;
    Prediction& prediction;
    WordAdding& words;
    // A terminal cannot select: the completion shown there is erased by its length.
    int shownCompletion = 0;
};

}  // namespace nq
