#pragma once

#include <memory>
#include <string>

#include "engines/keyb_state.h"
#include "engines/mode_engine.h"
#include "engines/office_windows.h"
#include "engines/word_adding.h"
#include "keys/keypad_tables.h"
#include "output/keystroke_output.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "settings/settings.h"

namespace nq {

bool IsPunctuation(const std::string& text);
bool IsShiftedSymbol(const std::string& text);
// The character sharing a shifted symbol's key, typed without Shift; "?" for others.
char UnshiftedChar(char c);

// Typing as on a phone without a dictionary: repeated presses of a key cycle
// through its characters. The character being cycled stays selected in the target
// window until another key or the 1500 ms commit. The engine remembers the pending
// character it typed or read, and whether it is selected, so that it never moves
// the caret or types over text on a guess.
class MultiTapEngine : public ModeEngine {
  public:
    // A pending character is committed this long after its last press.
    static constexpr int kCommitMs = 1500;

    MultiTapEngine(KeybState& state, KeystrokeOutput& output, KeypadTables& tables, Clock& clock,
                   OfficeWindows& office, Desktop& desktop, Settings& settings);

    // Where new words go; none until a dictionary is open.
    void SetWordAdding(WordAdding* adder) { words = adder; }

    void HandleKey(int key) override { MultiTapKey(key); }
    bool WantsTypingKey(int code) override;
    void StopTimers() override { commitTimer->Stop(); }
    void MultiTapKey(int k);
    // The 1500 ms commit: the pending character stays where it is.
    void MultiTapTimeout();
    bool IsCommitArmed() const { return commitTimer->IsActive(); }
    // The user moved the caret, typed or clicked: the pending character is
    // committed where it stands, and nothing is sent for it.
    void EndWord();

  private:
    enum class End { Select, Arm, Return };

    End HandleAfresh(int k, const std::string& committed);
    void TypeSuccessor(const std::string& p);
    void TypeSymbol(char c);
    void Type(char c, bool shifted);
    bool InOffice();
    void AddWordBeforeCaret();

    KeybState& state;
    KeystrokeOutput& output;
    KeypadTables& tables;
    OfficeWindows& office;
    Desktop& desktop;
    Settings& settings;
    WordAdding* words = nullptr;
    std::unique_ptr<Timer> commitTimer;
    // The pending character while tapState is 1: what it is, whether the engine
    // left it selected, and in which window.
    struct Pending {
        std::string ch;
        bool selected = false;
        WindowId window = 0;
    };
    Pending pending;
    // In terminals nothing is ever selected or read back.
    bool inTerminal = false;
    std::string typedNow;
    // Letters typed since the last space or break: Space offers them to auto add.
    bool wordTyped = false;
};

}  // namespace nq
