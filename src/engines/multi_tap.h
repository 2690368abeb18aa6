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
// window until another key or the 1500 ms commit; the engine keeps no copy of the
// text and reads the pending character back through the clipboard.
class MultiTapEngine : public ModeEngine {
  public:
    MultiTapEngine(KeyBuffer& buffer, KeybState& state, KeystrokeOutput& output,
                   KeypadTables& tables, KeyPump& pump, OfficeWindows& office, Desktop& desktop,
                   Settings& settings);

    // Where new words go; none until a dictionary is open.
    void SetWordAdding(WordAdding* adder) { words = adder; }

    void HandleKey() override { MultiTapKey(); }
    void MultiTapKey();
    // The 1500 ms commit: the pending character stays where it is.
    void MultiTapTimeout();

  private:
    enum class End { Select, Arm, Return };

    End HandleAfresh(int k);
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
    // In terminals nothing can be selected or read back: the engine remembers the
    // pending character it typed, and in which window.
    bool inTerminal = false;
    std::string typedNow;
    std::string pendingChar;
    WindowId pendingWindow = 0;
};

}  // namespace nq
