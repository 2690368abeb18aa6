// The command line: the commands that need no display, told apart before any toolkit starts.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nq {
namespace {

using Action = CommandLine::Action;

// What follows --import-words is read by position: an option for the mode directly after it, then
// the file name. So the second --replace in the last case is a file and not the option once more.
TEST(CommandLine, TellsTheCommandsApart) {
    struct Case {
        std::vector<std::string_view> args;
        Action action;
        ImportMode mode;
        std::vector<std::string> files;
    };
    // Arguments such as -platform with its value are no error and leave the action at kRun, and -v
    // is found behind them.
    const Case cases[] = {
        {{}, Action::kRun, ImportMode::kMerge, {}},
        {{"-platform", "offscreen"}, Action::kRun, ImportMode::kMerge, {}},
        {{"--help"}, Action::kHelp, ImportMode::kMerge, {}},
        {{"-platform", "xcb", "-v"}, Action::kVersion, ImportMode::kMerge, {}},
        {{"--export-words", "a.tsv"}, Action::kExportWords, ImportMode::kMerge, {"a.tsv"}},
        {{"--import-words", "a.tsv"}, Action::kImportWords, ImportMode::kMerge, {"a.tsv"}},
        {{"--import-words", "--replace", "a.tsv"},
         Action::kImportWords,
         ImportMode::kReplaceListed,
         {"a.tsv"}},
        {{"--import-words", "--replace-all", "a.tsv"},
         Action::kImportWords,
         ImportMode::kReplaceAll,
         {"a.tsv"}},
        // A file may be named as an option is, after the option.
        {{"--import-words", "--replace", "--replace"},
         Action::kImportWords,
         ImportMode::kReplaceListed,
         {"--replace"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << c.args.size();
        // Compared for commands that import nothing as well: the mode then has to be kMerge.
        EXPECT_EQ(line.importMode, c.mode);
        EXPECT_EQ(line.files, c.files);
    }
}

TEST(CommandLine, TraceKindsGoWithTheProgramsStart) {
    // The kinds are kept as the text after the equals sign, commas included, and the option is
    // found behind other arguments.
    const std::vector<std::string_view> traced{"-platform", "xcb", "--trace=keys,text"};
    EXPECT_EQ(ParseCommandLine(traced).action, Action::kRun);
    EXPECT_EQ(ParseCommandLine(traced).trace, "keys,text");
    const std::vector<std::string_view> all{"--trace=all"};
    EXPECT_EQ(ParseCommandLine(all).trace, "all");
    // Three ways to be wrong: no kind at all, an empty one between two commas, and an unknown one.
    // All of them give the same sentence.
    for (const std::string_view bad : {"--trace=", "--trace=keys,,text", "--trace=passwords"}) {
        const std::vector<std::string_view> args{bad};
        EXPECT_EQ(ParseCommandLine(args).action, Action::kError) << bad;
        EXPECT_EQ(ParseCommandLine(args).error,
                  "--trace= takes keys, text, words or all, separated by commas.");
    }
}

TEST(CommandLine, SaysWhatIsWrong) {
    // No file, two files, an option that export does not take, a mode without its command, and a
    // command that is not first. Unlike -v, --import-words is refused behind -platform, and the
    // message says where it belongs instead of starting the program.
    const struct {
        std::vector<std::string_view> args;
        std::string error;
    } cases[] = {
        {{"--import-words"},
         "--import-words takes one file name (after --replace or --replace-all, if given), and "
         "nothing else."},
        {{"--import-words", "a", "b"},
         "--import-words takes one file name (after --replace or --replace-all, if given), and "
         "nothing else."},
        {{"--export-words", "--replace", "a"},
         "--export-words takes one file name, and nothing else."},
        {{"--replace", "a"}, "--replace goes with --import-words, before its file name."},
        {{"-platform", "xcb", "--import-words", "a"},
         "--import-words must come first, with its file name after it."},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, Action::kError);
        EXPECT_EQ(line.error, c.error);
    }
}

}  // namespace
}  // namespace nq
