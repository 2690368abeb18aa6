/*
 * Takes a program shell from its load to its exit on a simulated desktop, clock and keypad view,
 * and checks what it asks of the front end and in which order. A test usually writes me.dat and
 * adjusts the front or the desktop first, then calls Shell(), which builds the shell over the
 * fixture's core and settings. Load, tray commands, mode requests and the exit then act on that
 * one shell, and their effects are read back from the recorded calls and boxes, the view, the
 * desktop and the settings file. Delayed work, such as an error box or another try at the
 * dictionary, is reached by moving the simulated clock with RunFor.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "capture/type_mode.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "settings/settings_file.h"
#include "shell/program_shell.h"
#include "shell/shell_fixtures.h"
#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// The program shell on a simulated desktop, with the user's files in a fresh folder.
class ProgramShellTest : public ::testing::Test {
  protected:
    ProgramShellTest() {
        desktop.AddWindow("Editor");
        // Lets the front end mark a call with "+keys" when the keys were taken at that moment,
        // which the order checks below rely on.
        front.keys = &desktop;
    }

    void WriteSettings(const Settings& stored) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and may report further failures caused by the missing file.
        ASSERT_TRUE(SaveSettings(stored, Dir() / "me.dat", nullptr));
    }
    // Builds the shell on the first call and returns the same one afterwards, so a test can
    // prepare the files, the front and the desktop beforehand. A test that needs other paths fills
    // the optional itself before using it.
    ProgramShell& Shell() {
        if (!shell) {
            shell.emplace(core, settings, front, clock,
                          ProgramFiles{Dir() / "me.dat", dictionary.File(),
                                       Dir() / "no-factory.dat", Dir() / "classes.txt"});
        }
        return *shell;
    }

    std::filesystem::path Dir() const { return dictionary.Folder(); }
    static std::string ReadBytes(const std::filesystem::path& file) {
        // Binary mode keeps line ends as they are, so two reads can be compared byte for byte.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDictionary dictionary{{{"hello", 10}}};
    // The order of these members matters: the desktop and the view are built from the clock, and
    // the core from all three. The shell comes last, so it is destroyed while the core, the
    // settings, the front and the clock it was given still exist.
    sim::SimClock clock;
    sim::SimDesktop desktop{clock};
    sim::SimKeypadView view{clock, 1000};
    Settings settings;
    Core core{Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings};
    RecordingFront front;
    std::optional<ProgramShell> shell;
};

TEST_F(ProgramShellTest, LoadBringsTheProgramUpInOrderWithTheKeysLast) {
    // The first value comes back as "ApplyOpacity 140", the second as the mode in force, and the 1
    // in fourth place as "StartKeypadWindow hidden".
    WriteSettings({140, kSingleTapPlus, 0, 1, 0, 0, 0, 0});
    Shell().Load();
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"LoadKeyPictures", "ApplyOpacity 140", "PlaceKeypadWindow",
                                        "AddTrayIcon", "StartKeypadWindow hidden", "SetTopMost"}));
    // The calls above carry no "+keys" mark, so each was made before the keys were taken; this
    // line shows that they have been taken by the end of the load.
    EXPECT_TRUE(desktop.IsInstalled()) << "the keys are taken last";
    EXPECT_EQ(core.Mode(), kSingleTapPlus);
    EXPECT_EQ(view.caption, "SingleTap+");
    EXPECT_EQ(view.trayMode, kSingleTapPlus);
    EXPECT_EQ(view.tickedMode, kSingleTapPlus);
    EXPECT_TRUE(desktop.numLockOn) << "the keys give digits in a typing mode";
}

TEST_F(ProgramShellTest, AnOpaqueWindowIsLeftAlone) {
    // At 255, the top of the opacity range, no ApplyOpacity call is expected. The 0 in fourth
    // place makes the window start shown.
    WriteSettings({255, kMultiTap, 0, 0, 0, 0, 0, 0});
    Shell().Load();
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"LoadKeyPictures", "PlaceKeypadWindow", "AddTrayIcon",
                                        "StartKeypadWindow shown", "SetTopMost"}));
    EXPECT_EQ(view.caption, "MultiTap");
    EXPECT_EQ(view.trayMode, kMultiTap);
}

TEST_F(ProgramShellTest, WithoutATrayTheWindowSaysSo) {
    front.trayAvailable = false;
    Shell().Load();
    EXPECT_EQ(std::count(front.calls.begin(), front.calls.end(), "AddTrayIcon"), 0);
    EXPECT_EQ(view.info, "No system tray found");
}

TEST_F(ProgramShellTest, ADictionaryThatCannotBeOpenedIsToldInABoxOnceTheWindowIsUp) {
    // The folder "missing" is not created, so the user's dictionary cannot be opened, and the
    // factory path names no dictionary to fall back on.
    shell.emplace(core, settings, front, clock,
                  ProgramFiles{Dir() / "me.dat", Dir() / "missing" / "dic.dat",
                               Dir() / "no-factory.dat", Dir() / "classes.txt"});
    shell->Load();
    EXPECT_TRUE(front.boxes.empty()) << "no box inside the load";
    // The box is put off until the clock moves, so that Load can finish bringing up the window and
    // the keys first.
    clock.RunFor(1);
    ASSERT_EQ(front.boxes.size(), 1u);
    // Told after the start, maybe while the user types: it comes unasked.
    EXPECT_EQ(front.boxes[0].rfind("(unasked) Numquill: ", 0), 0u) << front.boxes[0];
    EXPECT_TRUE(desktop.IsInstalled()) << "typing works without a dictionary";
}

TEST_F(ProgramShellTest, TheRealExitSavesTheModeTakesEverythingDownAndRunsOnce) {
    WriteSettings({225, kMultiTap, 0, 0, 0, 0, 0, 1});
    // Starts with NumLock off, the opposite of what a typing mode sets, so the check after the
    // exit can tell a restored state from one left as it was.
    desktop.numLockOn = false;
    Shell().Load();
    // Moves from the stored MultiTap to Numbers, so the start mode read back at the end shows that
    // the exit saved the mode in force. The 1 in last place of the settings asks for that saving.
    Shell().RunTrayCommand(TrayCommand::Numbers);
    EXPECT_TRUE(desktop.numLockOn);
    front.calls.clear();

    EXPECT_FALSE(Shell().OnCloseRequested(false)) << "the close box only hides";
    EXPECT_FALSE(Shell().HasEnded());
    EXPECT_TRUE(desktop.IsInstalled());

    EXPECT_TRUE(Shell().OnCloseRequested(true));
    // The exit has already run through the close request, so this second one must add nothing:
    // each call below appears once.
    Shell().RealExit();
    // The keys are let go after the dialogs close and before the program ends.
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"RemoveTrayIcon +keys", "CloseDialogs +keys", "Finished"}));
    EXPECT_TRUE(Shell().HasEnded());
    EXPECT_FALSE(desktop.IsInstalled());
    EXPECT_FALSE(desktop.numLockOn) << "NumLock as the program found it";
    EXPECT_FALSE(core.Words().IsOpen());
    // A fresh object filled from the file, so the check sees what was written to disk and not what
    // the shell holds in memory.
    Settings stored;
    LoadSettings(stored, Dir() / "me.dat");
    EXPECT_EQ(stored.startMode, kNumbers);
}

TEST_F(ProgramShellTest, WithoutSaveLastModeTheExitLeavesTheSettingsFileAlone) {
    WriteSettings({225, kSingleTap, 0, 0, 0, 0, 0, 0});
    const std::string before = ReadBytes(Dir() / "me.dat");
    Shell().Load();
    // Changes the mode so that a save at the exit would have something new to write; without this,
    // equal bytes would prove little.
    Shell().RequestMode(kNextMode);
    Shell().RealExit();
    EXPECT_EQ(ReadBytes(Dir() / "me.dat"), before);
}

TEST_F(ProgramShellTest, TheMenuRunsItsOwnItemsAndLeavesTheRestToTheFrontEnd) {
    Shell().Load();
    front.calls.clear();
    EXPECT_TRUE(Shell().RunTrayCommand(TrayCommand::ShowWindow));
    EXPECT_TRUE(Shell().RunTrayCommand(TrayCommand::Settings));
    // With a dialog open the command still counts as handled and returns true, but it brings a box
    // asking to close the dialogs first. That is why ShowSettingsDialog is logged once for two
    // commands.
    front.modalOpen = true;
    EXPECT_TRUE(Shell().RunTrayCommand(TrayCommand::Settings));
    EXPECT_EQ(front.calls,
              (std::vector<std::string>{"RevealKeypadWindow +keys", "ShowSettingsDialog +keys"}));
    EXPECT_EQ(front.boxes, std::vector<std::string>{"Numquill: " +
                                                    std::string(ProgramShell::kCloseDialogsFirst)});
    for (TrayCommand other :
         {TrayCommand::HelpContents, TrayCommand::Feedback, TrayCommand::CheckForUpdates,
          TrayCommand::About, TrayCommand::Words, TrayCommand::Exit}) {
        // False hands the command back to the caller. Exit is among these: the command alone does
        // not end the shell.
        EXPECT_FALSE(Shell().RunTrayCommand(other));
    }
    Shell().RealExit();
    front.calls.clear();
    Shell().ShowKeypadWindow();
    EXPECT_TRUE(front.calls.empty()) << "nothing shows after the exit";
}

// Another program holds the user's dictionary at start (an import or a learning run of a
// file that keeps a plain journal holds it whole): the factory dictionary serves, the
// information line says so, and the user's opens as soon as it is free.
TEST_F(ProgramShellTest, ADictionaryHeldAtStartOpensOnceItIsFree) {
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dictionary.File().string().c_str(), &holder), SQLITE_OK);
    // With a rollback journal an exclusive transaction keeps other connections from reading as
    // well as writing. In WAL mode readers would still get in, and the user's dictionary would
    // open at once.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    shell.emplace(core, settings, front, clock,
                  ProgramFiles{Dir() / "me.dat", dictionary.File(), FactoryDictionary(),
                               Dir() / "classes.txt"});
    shell->Load();
    EXPECT_EQ(core.Words().File(), FactoryDictionary());
    EXPECT_EQ(view.info, ProgramShell::kFactoryMeanwhile);
    // Three retry periods pass under the lock, so failed tries must leave the factory dictionary
    // in use and a later try still to come.
    clock.RunFor(3 * ProgramShell::kDictionaryRetryMs);
    EXPECT_EQ(core.Words().File(), FactoryDictionary()) << "still held";

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // One millisecond past a full period, so at least one try falls after the lock is gone.
    clock.RunFor(ProgramShell::kDictionaryRetryMs + 1);
    EXPECT_EQ(core.Words().File(), dictionary.File());
    EXPECT_FALSE(core.Words().IsReadOnly());
    EXPECT_TRUE(core.Words().FindWord("hello"));
    EXPECT_EQ(view.info, ProgramShell::kUserDictionaryBack);
    EXPECT_TRUE(front.boxes.empty()) << "the information line told it all";
}

TEST_F(ProgramShellTest, AShellTornDownWithoutItsExitStillLetsTheKeysGo) {
    desktop.numLockOn = false;
    Shell().Load();
    Shell().RequestMode(kMultiTap);
    // Makes sure that NumLock was really switched on; otherwise finding it off after the teardown
    // would prove nothing.
    ASSERT_TRUE(desktop.numLockOn);
    // Destroys the shell without RealExit, so its destructor has to release the keys and put
    // NumLock back.
    shell.reset();
    EXPECT_FALSE(desktop.IsInstalled());
    EXPECT_FALSE(desktop.numLockOn);
}

}  // namespace
}  // namespace nq::test
