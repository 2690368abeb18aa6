#pragma once

#include <string>

#include "capture/key_buffer.h"
#include "capture/key_pump.h"
#include "capture/keyb_state.h"
#include "capture/mode_engine.h"
#include "engines/keypad_tables.h"
#include "engines/keystroke_output.h"
#include "engines/office_windows.h"
#include "engines/word_adding.h"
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
    MultiTapEngine(KeyBuffer& buffer, KeybState& state, KeystrokeOutput& output,
                   KeypadTables& tables, KeyPump& pump, OfficeWindows& office, Desktop& desktop,
                   Settings& settings);

    // Where new words go; none until a dictionary is open.
    void SetWordAdding(WordAdding* adder) { words = adder; }

    void HandleKey() override { MultiTapKey(); }
    bool WantsTypingKey(int code) override;
    void MultiTapKey();
    // The 1500 ms commit: the pending character stays where it is.
    void MultiTapTimeout();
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

    KeyBuffer& buffer;
    KeybState& state;
    KeystrokeOutput& output;
    KeypadTables& tables;
    KeyPump& pump;
    OfficeWindows& office;
    Desktop& desktop;
    Settings& settings;
    WordAdding* words = nullptr;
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
