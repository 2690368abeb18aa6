#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/words_import.h"

namespace nq {

// What the command line asks for. The commands that need no display (help, version,
// the words file's export and import, learning and its undo) are told apart here, once for every
// front end; anything else is left to the toolkit, whose own options it may be.
struct CommandLine {
    enum class Action {
        kRun,
        kHelp,
        kVersion,
        kExportWords,
        kImportWords,
        kLearn,
        kUndoLearning,
        kError
    };

    static constexpr std::string_view kExport = "--export-words";
    static constexpr std::string_view kImport = "--import-words";
    static constexpr std::string_view kReplace = "--replace";
    static constexpr std::string_view kReplaceAll = "--replace-all";
    static constexpr std::string_view kLearn = "--learn";
    static constexpr std::string_view kUndoLearning = "--undo-learning";
    static constexpr std::string_view kTrace = "--trace=";

    Action action = Action::kRun;
    ImportMode importMode = ImportMode::kMerge;
    std::vector<std::string> files;
    // For kRun: the trace kinds to switch on (--trace=KINDS), "" for none.
    std::string trace;
    // For kError: the sentence that says what is wrong.
    std::string error;
};

// `args` without the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

}  // namespace nq
