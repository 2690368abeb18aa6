#pragma once

#include <optional>
#include <string>

namespace nq {

// What the typing engines do to the text in front of the caret, and all they may
// learn of it. Two kinds of target stand behind it: the desktop programs synthesize
// keys and read the text back through a copy (KeystrokeOutput); an input method
// keeps the word under way as preedit and commits, reading the text before the
// caret from the application's surrounding text (ImeText).
//
// The calls are named after the keys a desktop target sends for them, because that
// is how the engines' rules on case and layouts are stated (ShiftTypeChar types the
// letter's Shift partner, which is its lower case under Caps Lock). What a call
// means for the text is written beside it.
class TextTarget {
  public:
    virtual ~TextTarget() = default;

    // Before the engines change anything for a key: whatever an earlier read left
    // behind is put right first.
    virtual void Settle() = 0;
    // True when the text now in front is another than at the last call (the focus
    // moved to another window or field).
    virtual bool ForegroundChanged() = 0;

    // Space, Enter or Backspace, as the application takes them: Space and Enter
    // end the word under way and stand after it; Backspace deletes the selection,
    // or else the character before the caret.
    virtual void PressKey(int vk) = 0;
    // `count` Backspaces.
    virtual void SendBackspaces(int count) = 0;
    // The character c (a lower-case letter, a digit, a blank) replaces the selection,
    // or goes before the caret; ShiftTypeChar the same with Shift.
    virtual void TypeChar(char32_t c) = 0;
    virtual void ShiftTypeChar(char32_t c) = 0;
    // A punctuation mark, as what it is whatever the layout.
    virtual void TypeMark(char32_t c) = 0;
    // The `chars` characters before the caret become selected: the part of the word
    // under way the engine proposes, or the pending MultiTap character. The caret
    // stands at their start.
    virtual void SelectBack(int chars) = 0;
    // Ends a selection of `chars` characters made by SelectBack: its text stays, the
    // caret after it.
    virtual void CollapseSelection(int chars) = 0;

    // The character (oneChar) or the word before the caret, "" when there is none or
    // it is a blank; empty when it cannot be known. With textBeforeCaret the caller
    // knows a character stands there.
    virtual std::optional<std::string> ReadBeforeCaret(bool oneChar,
                                                       bool textBeforeCaret = false) = 0;
    // The word before the caret, selected so that what is typed next replaces it; ""
    // when there is none, empty when it cannot be known.
    virtual std::optional<std::string> SelectWordBeforeCaret() = 0;

    // After each key: the last `chars` characters before the caret (with a selection
    // made by SelectBack) are the word under way, the rest is final. A desktop target
    // shows both alike; an input method keeps the word as preedit and commits the rest.
    virtual void WordUnderWay(int chars) { static_cast<void>(chars); }
};

}  // namespace nq
