#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/words_import.h"

namespace nq {

// The Words window's import: the ways it offers to meet the dictionary, in the order
// shown (merging first, as before), and what an import says afterwards.
struct ImportChoice {
    ImportMode mode;
    const char* caption;
};

inline constexpr std::array<ImportChoice, 3> kImportChoices{{
    {ImportMode::kMerge, "Merge: the higher priority wins"},
    {ImportMode::kReplaceListed, "Restore the file's priorities for its words"},
    {ImportMode::kReplaceAll, "Restore the file's priorities for all words"},
}};

// The question asked before an import that may lower priorities the user raised; empty
// when none is asked (a merge only ever raises).
std::string ImportQuestion(ImportMode mode);

struct ImportOutcome {
    std::string message;  // the summary, or why nothing was imported
    bool failed = false;
};

// Imports `file` and calls `changed` after a successful one, so that typing starts its
// next word from the dictionary as it is now.
ImportOutcome ImportWordsFile(Dictionary& dictionary, const std::filesystem::path& file,
                              ImportMode mode, const std::function<void()>& changed);

}  // namespace nq
