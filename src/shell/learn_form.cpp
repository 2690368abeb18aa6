/*
 * Decides which buttons of the learning dialog are enabled and words the result of a learning run.
 */
#include "shell/learn_form.h"

#include "dictionary/words_import.h"

namespace nq {

LearnButtons LearnFormButtons(bool hasText, bool hasFile, bool running, bool undoAvailable) {
    if (running) {
        return {false, false, false, false};
    }
    return {hasText || hasFile, true, true, undoAvailable};
}

std::string LearnSummary(const LearningUndo::Summary& learned) {
    auto counted = [](std::int64_t count, const char* one, const char* many) {
        return WithThousands(count) + " " + (count == 1 ? one : many);
    };
    // The counts are named from the undo's side: `removed`, the words an undo would take out, are
    // the new words added here.
    return "Learned: " + counted(learned.priorities, "word", "words") + " moved in " +
           (learned.priorities == 1 ? "its list, " : "their lists, ") +
           counted(learned.removed, "new word", "new words") + " added, " +
           counted(learned.pairs, "word pair", "word pairs") + ".";
}

}  // namespace nq
