#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nq {

// The command line's commands run, the same on every platform: --help and --version
// print and end; the words file's export and import, learning and its undo run on the
// dictionary without starting the program; anything else the toolkit did not take is
// refused with a sentence.
class CommandRunner {
  public:
    // Where the user's files are, and how the program is named, as the help tells it.
    struct Setup {
        std::filesystem::path settings;
        std::filesystem::path dictionary;
        std::filesystem::path factoryDictionary;
        // One sentence on how the folders are chosen ("They follow $XDG_CONFIG_HOME ...").
        std::string foldersNote;
        // The program's name as the user types it ("numquill", "numquill.exe").
        std::string programName = "numquill";
        // The standard error is a terminal: --learn shows a progress line there.
        bool errorIsTerminal = false;
        // The log file (capped, the one before kept as .1); none: not named.
        std::filesystem::path log;
    };

    explicit CommandRunner(Setup setup) : setup(std::move(setup)) {}

    // Answers the commands that need no desktop. Returns the exit status when the
    // program is to end here, nothing when it is to start.
    std::optional<int> Run(const std::vector<std::string>& args, std::istream& in,
                           std::ostream& out, std::ostream& err) const;

    // What is left after the toolkit took its own options: the status to end with
    // when something is left (an option nobody knows), nothing when the program starts.
    std::optional<int> RefuseLeftovers(const std::vector<std::string>& args,
                                       std::ostream& err) const;

    void PrintHelp(std::ostream& out) const;

  private:
    Setup setup;
};

}  // namespace nq
