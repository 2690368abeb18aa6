#include "shell/command_line.h"

#include "platform/path_text.h"
#include "shell/version.h"
#include "shell/words_command.h"

namespace nq {

std::optional<int> CommandLine::Run(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version" || arg == "-v") {
            out << "Numquill " << GetVer() << '\n';
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            PrintHelp(out);
            return 0;
        }
        if (WordsCommand::IsWordsOption(arg)) {
            if (i + 1 >= args.size() || args.size() > 2) {
                err << files.programName << ": " << arg
                    << " takes one file name, and nothing else.\n"
                    << "Try '" << files.programName << " --help'.\n";
                return 2;
            }
            return WordsCommand{files.dictionary, files.factoryDictionary}.Run(
                arg, PathFromText(args[i + 1]), out, err);
        }
    }
    return std::nullopt;
}

std::optional<int> CommandLine::RefuseLeftovers(const std::vector<std::string>& args,
                                                std::ostream& err) const {
    if (args.empty()) {
        return std::nullopt;
    }
    err << files.programName << ": unknown option '" << args.front() << "'\n"
        << "Try '" << files.programName << " --help'.\n";
    return 2;
}

void CommandLine::PrintHelp(std::ostream& out) const {
    const std::string& name = files.programName;
    out << "Numquill " << GetVer() << "\n"
        << "Type into any application with the numeric keypad, the way one types on a phone:\n"
           "MultiTap, SingleTap and SingleTap+ (with a learning dictionary), Numbers and Off.\n"
           "\n"
        << "Usage: " << name << " [--help | --version]\n"
        << "       " << name << " --export-words FILE\n"
        << "       " << name << " --import-words FILE\n"
        << "\n"
           "Numquill lives in the system tray. A click on its icon moves to the next typing\n"
           "mode and the right button opens its menu; NumLock also moves to the next mode,\n"
           "and F12 ends the program. Only one copy runs at a time: starting it again shows\n"
           "the keypad window of the copy that runs.\n"
           "\n"
           "--export-words FILE writes the words you added, the priorities that differ from\n"
           "the factory ones and the words you blocked to FILE (tab-separated text);\n"
           "--import-words FILE merges such a file into the dictionary. Both work without a\n"
           "display and while Numquill runs.\n"
           "\n"
           "Files:\n"
           "  settings    "
        << PathText(files.settings) << "\n"
        << "  dictionary  " << PathText(files.dictionary) << "\n"
        << files.foldersNote << "\n";
}

}  // namespace nq
