/*
 * Turns the arguments into a single CommandLine value and carries nothing out itself. Help and
 * version are looked for first, among all arguments; then the first argument alone decides whether
 * this is a words, learning or undo command. What remains is a normal run, where trace kinds are
 * picked up and misplaced commands refused. A mistake comes back as an action of its own with its
 * sentence, so the caller has one value to switch on.
 */
#include "shell/command_line.h"

#include "platform/log_sink.h"

namespace nq {

namespace {

CommandLine Only(CommandLine::Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine Error(std::string sentence) {
    CommandLine line = Only(CommandLine::Action::kError);
    line.error = std::move(sentence);
    return line;
}

// --export-words FILE, --import-words [--replace | --replace-all] FILE: the command and
// its file, and nothing else.
CommandLine WordsCommand(std::span<const std::string_view> args) {
    const std::string_view command = args.front();
    CommandLine line;
    line.action = command == CommandLine::kExport ? CommandLine::Action::kExportWords
                                                  : CommandLine::Action::kImportWords;
    for (const std::string_view arg : args.subspan(1)) {
        const bool replace = arg == CommandLine::kReplace || arg == CommandLine::kReplaceAll;
        // A mode option counts only for an import, before the file and once. Otherwise it is taken
        // as a file name, so `--import-words --replace --replace-all a.txt` ends with two files
        // and fails the count below.
        if (replace && line.action == CommandLine::Action::kImportWords && line.files.empty() &&
            line.importMode == ImportMode::kMerge) {
            line.importMode =
                arg == CommandLine::kReplace ? ImportMode::kReplaceListed : ImportMode::kReplaceAll;
        } else {
            line.files.emplace_back(arg);
        }
    }
    if (line.files.size() != 1) {
        return Error(std::string(command) +
                     (line.action == CommandLine::Action::kImportWords
                          ? " takes one file name (after --replace or --replace-all, if given), "
                            "and nothing else."
                          : " takes one file name, and nothing else."));
    }
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
    // This pass comes before the commands, so `--learn -h` prints the help and learns nothing.
    for (const std::string_view arg : args) {
        if (arg == "--version" || arg == "-v") {
            return Only(CommandLine::Action::kVersion);
        }
        if (arg == "--help" || arg == "-h") {
            return Only(CommandLine::Action::kHelp);
        }
    }
    if (!args.empty() &&
        (args.front() == CommandLine::kExport || args.front() == CommandLine::kImport)) {
        return WordsCommand(args);
    }
    if (!args.empty() && args.front() == CommandLine::kLearn) {
        if (args.size() < 2) {
            return Error("--learn takes one or more files or folders (- for the standard input).");
        }
        CommandLine line;
        line.action = CommandLine::Action::kLearn;
        line.files.assign(args.begin() + 1, args.end());
        return line;
    }
    if (!args.empty() && args.front() == CommandLine::kUndoLearning) {
        if (args.size() > 1) {
            return Error("--undo-learning takes nothing else.");
        }
        return Only(CommandLine::Action::kUndoLearning);
    }
    CommandLine run;
    // An argument that matches none of these tests is passed over without an error, since it may
    // belong to the toolkit. When the trace option is repeated, each is checked and the last one
    // stays.
    for (const std::string_view arg : args) {
        if (arg.starts_with(CommandLine::kTrace)) {
            run.trace = arg.substr(CommandLine::kTrace.size());
            if (!ValidTraceKinds(run.trace)) {
                return Error("--trace= takes keys, text, words or all, separated by commas.");
            }
        }
        // A command at the front has already returned above, so one met here stands too late, as
        // in `--trace=keys --learn a.txt`.
        if (arg == CommandLine::kExport || arg == CommandLine::kImport ||
            arg == CommandLine::kLearn || arg == CommandLine::kUndoLearning) {
            return Error(std::string(arg) + " must come first, with its file name after it.");
        }
        if (arg == CommandLine::kReplace || arg == CommandLine::kReplaceAll) {
            return Error(std::string(arg) + " goes with --import-words, before its file name.");
        }
    }
    return run;
}

}  // namespace nq
