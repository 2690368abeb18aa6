#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nq {

// The text field's text around the caret, as the application gives it.
struct Surrounding {
    std::string text;  // UTF-8
    int cursor = 0;    // in characters
};

// What an input-method front end (IBus, fcitx5) does for the engine in the text
// field that has the focus. The calls go out in the order they are made.
class ImeClient {
  public:
    virtual ~ImeClient() = default;
    // The word under way shown at the caret, not yet in the text; its last `marked`
    // characters are the proposed rest of the word. "" hides it.
    virtual void ShowPreedit(const std::string& text, int marked) = 0;
    // Text that goes into the field before the caret, for good.
    virtual void Commit(const std::string& text) = 0;
    // A key the application handles itself: Backspace (deleting the character
    // before the caret, as the user's own Backspace does) and Enter.
    virtual void ForwardKey(int vk) = 0;
    // The text around the caret, when the application gives it (and keeps it true).
    virtual std::optional<Surrounding> SurroundingText() = 0;
    // The candidate list: the words of the word under way, `marked` the one shown.
    virtual void ShowCandidates(const std::vector<std::string>& words, int marked) = 0;
    // The typing mode in force, for the panel and the mode menu.
    virtual void ShowMode(int mode) = 0;
    // A short message of the program's ("Word added"), or "" to take it down.
    virtual void ShowInfo(const std::string& text) = 0;
};

}  // namespace nq
