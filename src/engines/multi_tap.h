#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engines/keyb_state.h"
#include "engines/mode_engine.h"
#include "engines/office_windows.h"
#include "engines/word_adding.h"
#include "keys/keypad_tables.h"
#include "output/text_target.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "settings/settings.h"

namespace nq {

bool IsPunctuation(const std::string& text);

// Typing as on a phone without a dictionary: repeated presses of a key cycle
// through its characters. The character being cycled stays selected in the target
// window until another key or the 1500 ms commit. The engine remembers the pending
// character it typed or read, and whether it is selected, so that it never moves
// the caret or types over text on a guess.
class MultiTapEngine : public ModeEngine {
  public:
    // A pending character is committed this long after its last press.
    static constexpr int kCommitMs = 1500;

    MultiTapEngine(KeybState& state, TextTarget& output, KeypadTables& tables, Clock& clock,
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
    // The same for a key or click of the user's (its virtual key; `alt`: held with
    // Alt, as window switchers are), which may also leave a selected pending
    // character behind in a window that loses the focus.
    void UserActed(int vk, bool alt);
    // Called every few tenths of a second: a pending character left selected in a
    // window that lost the focus is committed there once the focus is back (the
    // selection collapsed behind it), unless a click brought the focus back (the
    // click placed the caret) or the user typed there first.
    void WatchWindow();
    // How long after a click the focus may move to the window clicked, and after an
    // Alt chord (the switch comes when Alt is let go).
    static constexpr std::int64_t kFocusClickMs = 250;
    static constexpr std::int64_t kFocusChordMs = 2000;

  private:
    enum class End { Select, Arm, Return };

    End HandleAfresh(int k, const std::string& committed);
    void TypeSuccessor(const std::string& p);
    void TypeSymbol(char c);
    void Type(char c, bool shifted);
    bool InOffice();
    void AddWordBeforeCaret();
    // The pending character stays selected in its window, which has not the focus.
    // `decideBy`: the time until which the focus may still leave its window.
    void LeaveBehind(bool away, std::int64_t decideBy = -1);
    // Back in the window of a character left behind: commits it there.
    void CommitLeftBehind(std::int64_t now);

    KeybState& state;
    TextTarget& output;
    KeypadTables& tables;
    OfficeWindows& office;
    Desktop& desktop;
    Settings& settings;
    Clock& clock;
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
    // A selected pending character left in a window when the focus moved: whether
    // the focus was seen elsewhere since (and when), when it was seen back, and,
    // after a click or Alt chord in that window, until when it may still leave.
    struct LeftBehind {
        WindowId window = 0;
        bool away = false;
        std::int64_t awayMs = -1;
        std::int64_t backMs = -1;
        std::int64_t decideBy = -1;
    };
    std::optional<LeftBehind> leftBehind;
    std::int64_t lastClickMs = -1;
    // In terminals nothing is ever selected or read back.
    bool inTerminal = false;
    std::string typedNow;
    // Letters typed since the last space or break: Space offers them to auto add.
    bool wordTyped = false;
};

}  // namespace nq
