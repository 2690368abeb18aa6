#pragma once

namespace nq {

// Which buttons of the learning dialog can be pressed.
struct LearnButtons {
    bool learn = false;
    bool browse = true;
    bool close = true;

    bool operator==(const LearnButtons&) const = default;
};

// The learning dialog's enabling rules: "Learn text" needs a text or a file to learn
// from, and while a run goes on no button starts another run, picks a file or closes
// the dialog (a close from the window frame abandons the run instead).
LearnButtons LearnFormButtons(bool hasText, bool hasFile, bool running);

}  // namespace nq
