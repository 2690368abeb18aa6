#pragma once

#include <optional>
#include <string>

#include "ime/ime_client.h"

namespace nq {

// Some applications (Qt's IBus module) commit the preedit themselves when the user
// clicks, then reset the input context without telling ibus-daemon that they commit
// preedits; the daemon then commits the same preedit once more, at the caret where
// the click put it. The watch sees that second copy in the application's next
// account of its text: the same text with the word once more just before the caret,
// and nothing else changed. Anything else ends the watch and nothing is taken back.
class DoubledCommitWatch {
  public:
    // A reset came. `around` is the application's latest account of its text (only
    // one newer than the engine's own edits), `preedit` the word shown until then.
    // The watch starts when the text before the caret already ends with the word:
    // the application committed it itself.
    void Reset(const std::optional<Surrounding>& around, const std::string& preedit);
    // A new account of the text: the characters to take back before the caret, the
    // second copy of the word, or 0.
    int Check(const Surrounding& now);
    void Stop() { watching = false; }
    bool Watching() const { return watching; }

  private:
    bool watching = false;
    std::string text;  // the text with the application's own commit of the word
    std::string word;
};

}  // namespace nq
