/*
 * Supplies the question asked before an import and runs the import for the window, turning
 * exceptions into an ImportOutcome so that its caller has a text to show either way. Asking comes
 * first and is left to the caller: ImportWordsFile does not check that the question was answered.
 */
#include "shell/words_import_choice.h"

#include <exception>

namespace nq {

std::string ImportQuestion(ImportMode mode) {
    switch (mode) {
        case ImportMode::kMerge:
            return {};
        case ImportMode::kReplaceListed:
            return "The priorities, blocked words and word pairs of the file will replace the "
                   "dictionary's for the words it holds, lower ones too. Go on?";
        case ImportMode::kReplaceAll:
            return "The dictionary will be as the file was written from: the file's priorities, "
                   "blocked words and word pairs, every other factory word at its factory "
                   "priority and unblocked, and other word pairs forgotten (the words you added "
                   "stay). Go on?";
    }
    // Reached only by a value outside the enumerators; like a merge, it asks nothing.
    return {};
}

ImportOutcome ImportWordsFile(Dictionary& dictionary, const std::filesystem::path& file,
                              ImportMode mode, const std::function<void()>& changed) {
    ImportOutcome outcome;
    try {
        outcome.message = ImportWordsFromFile(dictionary, file, mode).Sentence();
        // Calling an empty std::function throws, so an import without a callback skips this step.
        if (changed) {
            changed();
        }
    } catch (const std::exception& e) {
        outcome.message = std::string(e.what()) + " Nothing was imported.";
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace nq
