#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/main_handler.h"
#include "keys/type_modes.h"
#include "platform/desktop.h"
#include "platform/keypad_view.h"

namespace nq {

// The candidate strip of the keypad window: while a word of letters is under way in
// SingleTap or SingleTap+, the word in the text and the candidates around it, in the
// order pad * and pad / walk them, the one in the text marked. The user sees how many
// presses of pad * a word is away. The strip only looks: what is typed never depends
// on it. Each front end draws what this class hands to KeypadView::ShowCandidates.
class CandidateStrip {
  public:
    // Words on the strip at most, and the earlier candidates kept in sight before the
    // marked one when later ones fill the rest.
    static constexpr std::size_t kWords = 5;
    static constexpr std::size_t kEarlier = 1;

    struct Contents {
        std::vector<std::string> words;
        int marked = -1;  // index of the word in the text; -1 on an empty strip
        bool operator==(const Contents&) const = default;
    };

    CandidateStrip(MainHandler& prediction, const TypeModeQuery& modes, Desktop& desktop,
                   KeypadView& view);

    // After each key the pump ran: the strip as the prediction stands now.
    void Refresh();
    // The word ended away from a key (mode change, caret moved, dictionary changed).
    void Clear();
    // The layout watch's tick: typing moved to another window, where no word of ours is
    // under way.
    void CheckWindow();

    const Contents& Shown() const { return shown; }

    // The strip's rules: the walk's words in its order, each once, at most kWords of
    // them; the marked one with kEarlier earlier ones before it, or more when the walk
    // ends sooner. Empty when nothing is shown.
    static Contents Arrange(const MainHandler::Candidates& around);

  private:
    void Show(Contents contents);

    MainHandler& prediction;
    const TypeModeQuery& modes;
    Desktop& desktop;
    KeypadView& view;
    Contents shown;
    // The window the strip's word is typed in.
    WindowId window = 0;
};

}  // namespace nq
