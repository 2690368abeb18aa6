#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nq {

// The command line, the same on every platform: --help and --version print and end,
// --export-words and --import-words run on the dictionary without starting the
// program, anything else the toolkit did not take is refused with a sentence.
class CommandLine {
  public:
    // Where the user's files are, as the help text names them.
    struct Files {
        std::filesystem::path settings;
        std::filesystem::path dictionary;
        std::filesystem::path factoryDictionary;
        // One sentence on how the folders are chosen ("They follow $XDG_CONFIG_HOME ...").
        std::string foldersNote;
        // The program's name as the user types it ("numquill", "numquill.exe").
        std::string programName = "numquill";
    };

    explicit CommandLine(Files files) : files(std::move(files)) {}

    // Answers the options that need no desktop. Returns the exit status when the
    // program is to end here, nothing when it is to start.
    std::optional<int> Run(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) const;

    // What is left after the toolkit took its own options: the status to end with
    // when something is left (an option nobody knows), nothing when the program starts.
    std::optional<int> RefuseLeftovers(const std::vector<std::string>& args,
                                       std::ostream& err) const;

    void PrintHelp(std::ostream& out) const;

  private:
    Files files;
};

}  // namespace nq
