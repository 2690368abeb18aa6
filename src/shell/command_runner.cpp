/*
 * Carries out the commands that need no window and gives their exit status; an empty result tells
 * the caller to go on and start the program. Run has the arguments parsed, then prints an answer
 * itself or hands the dictionary paths to a words or learning command made for that one call. A
 * normal run at most switches on trace kinds here. Options the parser passed over are turned down
 * separately by RefuseLeftovers, which shares the status 2 and the hint about the help with Run's
 * own error case.
 */
#include "shell/command_runner.h"

#include <algorithm>

#include "platform/log_sink.h"

#include <string_view>

#include "platform/path_text.h"
#include "shell/command_line.h"
#include "shell/learn_command.h"
#include "shell/version.h"
#include "shell/words_command.h"

namespace nq {

std::optional<int> CommandRunner::Run(const std::vector<std::string>& args, std::istream& in,
                                      std::ostream& out, std::ostream& err) const {
    // The views point into the strings of `args`, which outlive this call; the parsed line holds
    // copies of its own.
    const std::vector<std::string_view> views(args.begin(), args.end());
    const CommandLine line = ParseCommandLine(views);
    const std::string& name = setup.programName;
    switch (line.action) {
        case CommandLine::Action::kVersion:
            out << "Numquill " << GetVer() << '\n';
            return 0;
        case CommandLine::Action::kHelp:
            PrintHelp(out);
            return 0;
        // Wrong usage gives 2 and writes only to `err`, so a script reading `out` gets no stray
        // text.
        case CommandLine::Action::kError:
            err << name << ": " << line.error << '\n' << "Try '" << name << " --help'.\n";
            return 2;
        case CommandLine::Action::kExportWords:
        case CommandLine::Action::kImportWords:
            // Taking the first file needs no check: the parser gives these two actions only with
            // exactly one file. For an export the import mode is still the default, merge.
            return WordsCommand{setup.dictionary, setup.factoryDictionary}.Run(
                line.action == CommandLine::Action::kImportWords ? WordsCommand::kImport
                                                                 : WordsCommand::kExport,
                PathFromText(line.files.front()), out, err, line.importMode);
        // The parser guarantees at least one name here. `in` is passed along because a name may be
        // `-`, the standard input.
        case CommandLine::Action::kLearn:
            return LearnCommand{setup.dictionary, setup.factoryDictionary}.Learn(
                line.files, in, out, err, setup.errorIsTerminal);
        case CommandLine::Action::kUndoLearning:
            return LearnCommand{setup.dictionary, setup.factoryDictionary}.Undo(out, err);
        case CommandLine::Action::kRun:
            // Without a trace option SetTraceKinds is not called at all, so an empty text never
            // replaces the kinds already set. The parser has checked the kinds by now.
            if (!line.trace.empty()) {
                SetTraceKinds(line.trace);
            }
            break;
    }
    // Reached only for a normal run; the other actions have returned their status above.
    return std::nullopt;
}

// Anything that does not start with the trace prefix counts as unknown here, even a command Run
// would accept. So `args` must hold only what is left after Run gave no status and the toolkit
// took its own options. Only the first unknown one is named.
std::optional<int> CommandRunner::RefuseLeftovers(const std::vector<std::string>& args,
                                                  std::ostream& err) const {
    // --trace= is the program's own, taken by Run.
    const auto unknown = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
        return !std::string_view(arg).starts_with(CommandLine::kTrace);
    });
    if (unknown == args.end()) {
        return std::nullopt;
    }
    const std::string& name = setup.programName;
    err << name << ": unknown option '" << *unknown << "'\n"
        << "Try '" << name << " --help'.\n";
    return 2;
}

// The option names are written out in this text, not taken from the constants in CommandLine, so a
// change to an option must be made in both places. The paths come from `setup` and show the files
// this copy really uses; the log line is left out when there is no log path.
void CommandRunner::PrintHelp(std::ostream& out) const {
    const std::string& name = setup.programName;
    out << "Numquill " << GetVer() << "\n"
        << "Type into any application with the numeric keypad, the way one types on a phone:\n"
           "MultiTap, SingleTap and SingleTap+ (with a learning dictionary), Numbers and Off.\n"
           "\n"
        << "Usage: " << name << " [--help | --version]\n"
        << "       " << name << " --export-words FILE\n"
        << "       " << name << " --import-words [--replace | --replace-all] FILE\n"
        << "       " << name << " --learn FILE|FOLDER|-...\n"
        << "       " << name << " --undo-learning\n"
        << "       " << name << " --trace=KINDS\n"
        << "\n"
           "Numquill lives in the system tray. A click on its icon moves to the next typing\n"
           "mode and the right button opens its menu; NumLock also moves to the next mode,\n"
           "and F12 ends the program. Only one copy runs at a time: starting it again shows\n"
           "the keypad window of the copy that runs.\n"
           "\n"
           "--export-words FILE writes the words you added, the priorities that differ from\n"
           "the factory ones and the words you blocked to FILE (tab-separated text);\n"
           "--import-words FILE merges such a file into the dictionary (the higher priority\n"
           "wins); with --replace the file's priorities, blocked words and pair counts become\n"
           "the dictionary's for the words it holds, and with --replace-all every other\n"
           "factory word goes back to its factory priority too (restoring a backup). Both\n"
           "work without a display and while Numquill runs.\n"
           "\n"
           "--learn FILE|FOLDER|-... teaches Numquill your words from your own text, as\n"
           "\"Teach Numquill your words\" does: the files named, every file in the folders\n"
           "named (and the folders in them), and the standard input for -. It is one run:\n"
           "all of it is learned, or nothing. --undo-learning gives back what the last\n"
           "learning run changed: the priorities it raised and the words it added. Both work\n"
           "without a display and while Numquill runs.\n"
           "\n"
           "--trace=KINDS starts the program writing what it does to its log, to follow a\n"
           "lost or doubled letter: keys (every key and what became of it), text (what was\n"
           "typed and read back), words (words added), or all, separated by commas. The\n"
           "environment variable NUMQUILL_TRACE does the same. The log goes to the standard\n"
           "error and to the log file.\n"
           "\n"
           "Files:\n"
           "  settings    "
        << PathText(setup.settings) << "\n"
        << "  dictionary  " << PathText(setup.dictionary) << "\n"
        << (setup.log.empty() ? "" : "  log         " + PathText(setup.log) + "\n")
        << setup.foldersNote << "\n";
}

}  // namespace nq
