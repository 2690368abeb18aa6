#pragma once

#include <string>

#include "dictionary/learning_undo.h"

namespace nq {

// Which buttons of the learning dialog can be pressed.
struct LearnButtons {
    bool learn = false;
    bool browse = true;
    bool close = true;
    bool undo = false;  // "Undo last learning"

    bool operator==(const LearnButtons&) const = default;
};

// The learning dialog's enabling rules: "Learn text" needs a text or a file to learn
// from, and while a run goes on no button starts another run, picks a file or closes
// the dialog (a close from the window frame abandons the run instead). The last run can
// be undone while none goes on and the dictionary holds one.
LearnButtons LearnFormButtons(bool hasText, bool hasFile, bool running, bool undoAvailable = false);

// What a learning run did, in one sentence (the learning window and `numquill --learn`):
// "Learned: 1,204 words moved in their lists, 12 new words added, 310 word pairs."
std::string LearnSummary(const LearningUndo::Summary& learned);

}  // namespace nq
