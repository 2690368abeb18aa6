#pragma once

#include <optional>
#include <string>

#include "ime/ime_client.h"
#include "output/text_target.h"

namespace nq {

// The engines' text inside an input method. The word under way is preedit: shown
// at the caret but not in the text, so nothing the user does can type over it; the
// rest is committed. The text before the caret is read from the application's
// surrounding text, or, where it gives none (terminals, some browsers and word
// processors), from what the engine itself committed since the field got the focus.
// Committed text is only ever taken back by Backspace keys the application handles
// itself: deletes of surrounding text are applied late, in the wrong place or not at
// all by some applications.
class ImeText : public TextTarget {
  public:
    explicit ImeText(ImeClient& client) : client(client) {}

    // The focus moved into a field (`field` tells fields apart): nothing of the last
    // one is under way here, and nothing before the caret is known yet.
    void FocusIn(unsigned long long field);
    // The field lost the focus or the application reset it (a click moved the caret):
    // the word under way is committed as it shows, unless the framework committed it
    // itself (`committedByClient`); what was known before the caret is forgotten.
    void EndInField(bool committedByClient);
    // A key the application got changed its text: what the engine knew of the text
    // before the caret no longer holds; the application's account is read again.
    void UserActed();
    // Caps Lock, as the key events report it.
    void SetCapsLock(bool on) { capsLock = on; }
    // Pushes the preedit to the client when it changed.
    void Flush();

    void Settle() override;
    bool ForegroundChanged() override;
    void PressKey(int vk) override;
    void SendBackspaces(int count) override;
    void TypeChar(char32_t c) override;
    void ShiftTypeChar(char32_t c) override;
    void TypeMark(char32_t c) override;
    void SelectBack(int chars) override;
    void CollapseSelection(int chars) override;
    std::optional<std::string> ReadBeforeCaret(bool oneChar, bool textBeforeCaret) override;
    std::optional<std::string> SelectWordBeforeCaret() override;
    void WordUnderWay(int chars) override;

  private:
    void Append(const std::string& utf8);
    // Deletes the selection (the caret's side of the preedit).
    void DropSelection();
    // One character before the caret: of the preedit, else of the text.
    void DeleteOne();
    // Commits the first `chars` characters of the preedit.
    void CommitHead(int chars);
    ImeClient& client;
    std::string preedit;
    int selected = 0;  // characters at the end of the preedit
    // Committed text before the caret: the field's own as it gave it at the first key,
    // with the engine's edits since (`whole`), else what the engine committed there
    // since the focus came.
    std::string before;
    bool beforeWhole = false;
    bool capsLock = false;
    unsigned long long field = 0;
    bool fieldChanged = false;
    // What the client shows now.
    std::string shownPreedit;
    int shownMarked = 0;
};

}  // namespace nq
