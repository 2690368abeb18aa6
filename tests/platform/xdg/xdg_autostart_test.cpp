/*
 * Checks that XdgAutostart writes entries which desktop launchers can really start. The simpler
 * tests compare the entry's bytes and the folder's contents after setting, rewriting, refusing and
 * deleting a value. The quoting test goes further: MakeProgram puts a script under an awkward
 * path, SetRunValue writes its entry, and RunProgram hands that entry to gio and, where it
 * applies, to systemd's generator. The record left by the script then tells which path was
 * started.
 */
#include "platform/xdg/xdg_autostart.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace nq {
namespace {
namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Absolute, because execv does not search PATH. Without gio the quoting test is skipped; without
// the generator only its systemd half is.
constexpr const char* kGio = "/usr/bin/gio";
constexpr const char* kSystemdGenerator =
    "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";

// Runs a program with `variables` added to the environment; its exit code, -1 when it failed.
int RunProgram(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : variables) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails, so a program that cannot be started gives 127, not -1.
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A program that leaves its own path in a file beside it when it runs.
fs::path MakeProgram(const fs::path& folder) {
    fs::create_directories(folder);
    // The shell gets the script's path as $0 and printf adds no newline, so the record can be
    // compared with the path byte for byte.
    const fs::path program = folder / "prog";
    // Written aside and renamed: the test reads the file as soon as it is there.
    WriteBytes(program,
               "#!/bin/sh\nprintf '%s' \"$0\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n");
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

// Gives up after 500 waits of 20 ms, about ten seconds. The last look still counts a file that
// appeared during the final sleep.
bool WaitForFile(const fs::path& file) {
    for (int wait = 0; wait < 500 && !fs::exists(file); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(file);
}

TEST(XdgAutostart, EntryIsWrittenRewrittenAndDeleted) {
    TempFolder temp;
    XdgAutostart autostart(temp / "config/autostart");
    const fs::path entry = temp / "config/autostart/numquill.desktop";
    // The file name is in lower case, while the Name line below keeps the capital.
    EXPECT_EQ(autostart.EntryFile("Numquill"), entry);

    ASSERT_TRUE(autostart.SetRunValue("Numquill", "/opt/numquill/bin/numquill"));
    const std::string text = ReadBytes(entry);
    EXPECT_EQ(text,
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Numquill\n"
              "Comment=Type with the numeric keypad\n"
              "Exec=\"/opt/numquill/bin/numquill\"\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    ASSERT_TRUE(autostart.SetRunValue("Numquill", "/opt/numquill/bin/numquill"));
    EXPECT_EQ(ReadBytes(entry), text);
    ASSERT_TRUE(autostart.SetRunValue("Numquill", "/usr/bin/numquill"));
    EXPECT_NE(ReadBytes(entry).find("Exec=\"/usr/bin/numquill\"\n"), std::string::npos);
    // Listing the whole folder shows that rewriting left no second file beside the entry.
    std::vector<fs::path> files(fs::directory_iterator(entry.parent_path()), {});
    EXPECT_EQ(files, std::vector<fs::path>{entry});

    EXPECT_TRUE(autostart.DeleteRunValue("Numquill"));
    EXPECT_FALSE(fs::exists(entry));
    // Deleting an entry that is already gone succeeds, even when its folder does not exist.
    EXPECT_TRUE(autostart.DeleteRunValue("Numquill"));
    EXPECT_TRUE(XdgAutostart(temp / "nowhere").DeleteRunValue("Numquill"));
}

TEST(XdgAutostart, RefusesWhatCannotBeAnEntry) {
    TempFolder temp;
    XdgAutostart autostart(temp.Path());
    const std::pair<std::string, std::string> refused[] = {
        {"Numquill", "numquill"},           // relative: the session starts in another folder
        {"Numquill", ""},                   //
        {"Numquill", "/opt/new\nline/nq"},  // control characters
        {"Numquill", "/opt/\x01/nq"},       //
        {"Numquill", "/opt/\xff\xfe/nq"},   // not UTF-8
        {"../Numquill", "/usr/bin/numquill"},
        {"Num quill", "/usr/bin/numquill"},
        {".hidden", "/usr/bin/numquill"},
        {"", "/usr/bin/numquill"},
    };
    for (const auto& [name, command] : refused) {
        EXPECT_FALSE(autostart.SetRunValue(name, command)) << name << " " << command;
    }
    // A refusal must come before anything is written: not even an empty file may stay behind.
    EXPECT_TRUE(fs::is_empty(temp.Path()));
    EXPECT_FALSE(autostart.DeleteRunValue("../Numquill"));
}

// The entry must start the program at its real path whatever characters the path holds, as
// the launchers of the desktops read it: GLib's and systemd's autostart generator.
TEST(XdgAutostart, StartsProgramsWhosePathNeedsQuoting) {
    if (!fs::exists(kGio)) {
        GTEST_SKIP() << kGio << " is missing (Debian package libglib2.0-bin)";
    }
    const char* folders[] = {
        "with blank",
        "double\"single'quote",
        "dollar$HOME and `date`",
        "percent%u 100%%",
        "shell;|&<>*?#~()[]{}",
        "ünïcödé",
        "back\\slash\\n \\\\ \\$HOME \\\"",
    };
    TempFolder temp;
    XdgAutostart autostart(temp / "config/autostart");
    const fs::path entry = autostart.EntryFile("Numquill");
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const fs::path program = MakeProgram(temp / folder);
        ASSERT_TRUE(autostart.SetRunValue("Numquill", program.string()));
        const fs::path ran = program.string() + ".ran";

        ASSERT_EQ(RunProgram({kGio, "launch", entry.string()}), 0) << ReadBytes(entry);
        ASSERT_TRUE(WaitForFile(ran)) << ReadBytes(entry);
        EXPECT_EQ(ReadBytes(ran), program.string());

        // systemd unescapes C escapes once more than the rules say, so a backslash is
        // beyond it; it finds every other program.
        if (fs::exists(kSystemdGenerator) && program.string().find('\\') == std::string::npos) {
            const fs::path units = temp / "units";
            // Emptied for each folder, or the unit made for an earlier path would satisfy the
            // check below.
            fs::remove_all(units);
            fs::create_directory(units);
            // The generator takes three output folders, here all the same one. XDG_CONFIG_HOME
            // leads it to the entry under test, and XDG_CONFIG_DIRS keeps the system's own entries
            // out.
            EXPECT_EQ(
                RunProgram({kSystemdGenerator, units.string(), units.string(), units.string()},
                           {{"XDG_CONFIG_HOME", (temp / "config").string()},
                            {"XDG_CONFIG_DIRS", (temp / "none").string()}}),
                0);
            EXPECT_TRUE(fs::exists(units / "app-numquill@autostart.service")) << ReadBytes(entry);
        }
    }
}

TEST(XdgAutostart, ExecutablePathIsThisProgram) {
    const fs::path path = ExecutablePath();
    EXPECT_TRUE(path.is_absolute());
    // Compares the files themselves, not the spelling of their paths.
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

}  // namespace
}  // namespace nq
