/*
 * Checks how nine settings go into a file and come back, each on a scrambled line of its own. The
 * reading tests put bytes into a fresh temporary folder, let LoadSettings fill a Settings that
 * holds -7 in every field, and compare the values, the message returned and the files left behind.
 * Line and Lines build such bytes from dsEncrypt directly, so reading is checked against text that
 * SettingsText did not make. The FailedSave tests make one step of saving fail and then look for
 * the old file and the folder's names unchanged.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "settings/ds_encrypt.h"
#include "settings/settings_text.h"
#include "support/temp_folder.h"

namespace nq {

// A field added to Settings has to be added here and in PrintTo, or tests would pass although it
// differs. EXPECT_EQ finds this by argument-dependent lookup, which does not look into the unnamed
// namespace below.
bool operator==(const Settings& a, const Settings& b) {
    return a.alphaLevel == b.alphaLevel && a.startMode == b.startMode &&
           a.checkUpdates == b.checkUpdates && a.startMinimized == b.startMinimized &&
           a.startWithWindows == b.startWithWindows && a.fastDelete == b.fastDelete &&
           a.autoAdd == b.autoAdd && a.saveLastMode == b.saveLastMode &&
           a.useWordBefore == b.useWordBefore;
}

// gtest calls this when a comparison fails and would otherwise print raw bytes. The numbers come
// in the order of Make's arguments, so a failure can be held against the call.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{" << s.alphaLevel << ", " << s.startMode << ", " << s.checkUpdates << ", "
        << s.startMinimized << ", " << s.startWithWindows << ", " << s.fastDelete << ", "
        << s.autoAdd << ", " << s.saveLastMode << ", " << s.useWordBefore << "}";
}

namespace {
namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The ninth setting, unless given, is untouched (-7) when the eighth is, and else on, as
// files of the older layouts read.
Settings Make(int alpha, int mode, int updates, int minimized, int autostart, int fastDelete,
              int autoAdd, int saveLast, int wordBefore = 0x7fff) {
    // 0x7fff marks the argument as left out, so 32767 itself cannot be asked for as a ninth value.
    if (wordBefore == 0x7fff) {
        wordBefore = saveLast == -7 ? -7 : 1;
    }
    // Filled by position: the arguments must follow the order of the members in Settings, and two
    // switches swapped there would still compile.
    return Settings{alpha,      mode,    updates,  minimized, autostart,
                    fastDelete, autoAdd, saveLast, wordBefore};
}

// One line of the file holding `plain`.
std::string Line(std::string_view plain) {
    dsEncrypt scrambler;
    scrambler.KeyString(kScramblerKey);
    // `plain` may hold characters of the alphabet only: for others Encrypt returns an empty
    // optional, which must not be dereferenced. The line end is added after scrambling and so
    // stays a plain CR LF; an empty `plain` gives a blank line.
    return *scrambler.Encrypt(plain) + "\r\n";
}

// Every value is scrambled by itself, so the tests can leave lines out, repeat them or append raw
// bytes without changing how the other lines read.
std::string Lines(std::initializer_list<std::string_view> plains) {
    std::string text;
    for (std::string_view plain : plains) {
        text += Line(plain);
    }
    return text;
}

// The same lines ended by LF alone, the last one by nothing.
std::string WithLfEnds(std::string text) {
    // Erasing one character at the match takes the CR and leaves the LF, so "a\r\nb\r\n" becomes
    // "a\nb\n"; the loop ends when no pair is left.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at, 1);
    }
    // Takes off the last LF. The text must not be empty here, as pop_back on an empty string is
    // undefined.
    text.pop_back();
    return text;
}

// Follows symbolic links: for a link the result is the permissions of the file it leads to.
fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// The names come in the iterator's own order, which the standard leaves open; subfolders are named
// but not entered.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

constexpr fs::perms kUserOnly = fs::perms::owner_read | fs::perms::owner_write;

// Garbage in every field, to see which ones a read sets.
const Settings kUntouched = Make(-7, -7, -7, -7, -7, -7, -7, -7);

TEST(SettingsFile, FirstStartWritesTheDefaults) {
    TempFolder temp;
    // Neither config nor numquill exists yet, so loading has to make both folders before it can
    // write the file.
    const fs::path file = temp / "config/numquill/me.dat";
    Settings settings = kUntouched;
    LoadSettings(settings, file);

    EXPECT_EQ(settings, Make(225, 1, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(fs::is_regular_file(file));
    if (test::kPermissionBits) {
        EXPECT_EQ(Mode(file), kUserOnly);
        EXPECT_EQ(Mode(file.parent_path()), fs::perms::owner_all);
    }
    // Reading into garbage again shows that the file itself holds all nine values, not just that
    // the defaults were set in memory.
    Settings again = kUntouched;
    LoadSettings(again, file);
    EXPECT_EQ(again, settings);
}

// Files written by earlier builds must stay readable: the alphabet, the key and the layout
// are fixed for good.
TEST(SettingsFile, TheFileFormatStaysFixed) {
    EXPECT_EQ(SettingsText(Make(225, 1, 0, 0, 0, 0, 0, 0)),
              "->]\r\n,\r\n<\r\n<\r\n<\r\n<\r\n<\r\n<\r\n,\r\n");
    EXPECT_EQ(SettingsText(Make(140, 4, 1, 1, 1, 1, 1, 1)),
              ",jp\r\nw\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n");
    // The same values as in the first check but for the ninth, so the two texts differ in their
    // last line alone.
    EXPECT_EQ(SettingsText(Make(225, 1, 0, 0, 0, 0, 0, 0, 0)),
              "->]\r\n,\r\n<\r\n<\r\n<\r\n<\r\n<\r\n<\r\n<\r\n");
}

TEST(SettingsFile, AllValuesRoundTrip) {
    TempFolder temp;
    const fs::path file = temp / "me.dat";
    // All four sets go through one file, so from the second on a save replaces older values and
    // the read must show nothing of them.
    for (const Settings& saved :
         {Make(255, 0, 1, 0, 1, 0, 1, 0, 1), Make(140, 4, 0, 1, 0, 1, 0, 1, 0),
          Make(0, 2, 1, 1, 1, 1, 1, 1, 1), Make(199, 3, 0, 0, 0, 0, 0, 0, 0)}) {
        std::string error;
        ASSERT_TRUE(SaveSettings(saved, file, &error)) << error;
        Settings loaded = kUntouched;
        LoadSettings(loaded, file);
        EXPECT_EQ(loaded, saved);
    }
}

TEST(SettingsFile, ValuesTheFileCannotHoldAreSavedAsReadingWouldTakeThem) {
    TempFolder temp;
    const fs::path file = temp / "me.dat";
    // An opacity or mode out of range is saved as its default, -3 as 225 and 9 as 1, and a switch
    // other than 0 as 1. The -1 written out as it stands would be refused for its sign and read as
    // 0, so values have to be mapped before the text is made.
    ASSERT_TRUE(SaveSettings(Make(-3, 9, 2, -1, 0, 255, 0, 7), file));
    Settings loaded = kUntouched;
    LoadSettings(loaded, file);
    EXPECT_EQ(loaded, Make(225, 1, 1, 1, 0, 1, 0, 1));
}

TEST(SettingsFile, SameValuesScrambleAlikeOnEveryLine) {
    const std::string text = SettingsText(Make(1, 1, 1, 1, 1, 1, 1, 1));
    // The 2 takes the line end along. If the key ran on from one line to the next, the same 1
    // could come out differently further down and nine copies of the first line would not match.
    const std::string first = text.substr(0, text.find("\r\n") + 2);
    std::string repeated;
    for (int line = 0; line < 9; ++line) {
        repeated += first;
    }
    EXPECT_EQ(text, repeated);
}

struct FileCase {
    const char* name;
    std::string bytes;
    Settings expected;
    // When set, a copy beside the file, a rewritten file and a message are expected; when not,
    // silence and unchanged bytes.
    bool damaged;
};

std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> copies;
    for (const std::string& name : FileNames(folder)) {
        // rfind from position 0 can match at the start only, so this is a test for the prefix;
        // what follows the dash is left open.
        if (name.rfind("me.dat.damaged-", 0) == 0) {
            copies.push_back(name);
        }
    }
    return copies;
}

// Older layouts, damaged files and values out of range. A setting that cannot be read takes
// its default (225, SingleTap, the switches off, the word before on) and the others keep
// what the file says; a damaged file is kept beside under a name of its own, replaced by
// the settings as read, and the user is told once. A sound file is never rewritten.
TEST(SettingsFile, ReadsOlderAndDamagedFiles) {
    const std::string good = SettingsText(Make(180, 2, 1, 1, 1, 0, 1, 1));
    // 1,048,576 characters, all from the alphabet, so the check for foreign characters alone
    // cannot refuse the line.
    const std::string huge(1 << 20, dsEncrypt::alphabet[5]);
    const Settings defaults = Make(225, 1, 0, 0, 0, 0, 0, 0, 1);
    const FileCase cases[] = {
        {"2-line layout", Lines({"180", "2"}), Make(180, 2, 0, 0, 0, 1, 0, 0), false},
        {"5-line layout", Lines({"180", "2", "1", "1", "1"}), Make(180, 2, 1, 1, 1, 1, 0, 0),
         false},
        {"LF line ends, no end on the last line", WithLfEnds(good), Make(180, 2, 1, 1, 1, 0, 1, 1),
         false},
        {"8-line layout: suggestions ordered by the word before",
         Lines({"180", "2", "1", "1", "1", "0", "1", "1"}), Make(180, 2, 1, 1, 1, 0, 1, 1, 1),
         false},
        {"9-line layout, the word before not used",
         Lines({"180", "2", "1", "1", "1", "0", "1", "1", "0"}), Make(180, 2, 1, 1, 1, 0, 1, 1, 0),
         false},
        {"lines after the ninth", good + Line("9") + std::string("garbage\0\xff", 9),
         Make(180, 2, 1, 1, 1, 0, 1, 1), false},
        {"opacity and mode out of range take defaults", Lines({"32767", "5"}),
         Make(225, 1, 0, 0, 0, 1, 0, 0), false},
        {"a switch above 1 is on", Lines({"0", "4", "2", "0", "255"}), Make(0, 4, 1, 0, 1, 1, 0, 0),
         false},
        {"bad ninth line", Lines({"180", "2", "1", "1", "1", "0", "1", "1", "x"}),
         Make(180, 2, 1, 1, 1, 0, 1, 1, 1), true},
        {"bad first line, the rest read", Lines({"x", "2", "1", "1", "1", "0", "1", "1", "0"}),
         Make(225, 2, 1, 1, 1, 0, 1, 1, 0), true},
        {"bad lines in the middle", Lines({"180", "4", "1", "x", "1", "", "1", "1", "0"}),
         Make(180, 4, 1, 0, 1, 0, 1, 1, 0), true},
        {"empty file", "", defaults, true},
        {"one line", Lines({"180"}), Make(180, 1, 0, 0, 0, 0, 0, 0, 1), true},
        {"ends inside lines 3 to 5", Lines({"180", "2", "1"}), Make(180, 2, 1, 0, 0, 0, 0, 0, 1),
         true},
        {"ends inside lines 6 to 8", Lines({"180", "2", "1", "1", "1", "0", "1"}),
         Make(180, 2, 1, 1, 1, 0, 1, 0, 1), true},
        {"blank line after line 2", Lines({"180", "2", ""}), Make(180, 2, 0, 0, 0, 0, 0, 0, 1),
         true},
        {"not a number", Lines({"180", "2x", "1"}), Make(180, 1, 1, 0, 0, 0, 0, 0, 1), true},
        {"sign and blank", Lines({"180", "2", "-1"}), Make(180, 2, 0, 0, 0, 0, 0, 0, 1), true},
        {"leading blank", Lines({" 180"}), defaults, true},
        {"unscrambled digits", "180\r\n2\r\n", defaults, true},
        {"character outside the alphabet", Lines({"180"}) + "\t\r\n",
         Make(180, 1, 0, 0, 0, 0, 0, 0, 1), true},
        {"NUL bytes", Lines({"180", "2"}) + std::string("\0\0\r\n", 4),
         Make(180, 2, 0, 0, 0, 0, 0, 0, 1), true},
        {"invalid UTF-8", Lines({"180", "2", "1"}) + "\xc3\x28\xff\r\n",
         Make(180, 2, 1, 0, 0, 0, 0, 0, 1), true},
        {"line too long for a number", Line(std::string(40, '0') + "180"), defaults, true},
        {"a megabyte on one line", Lines({"180", "2", "1", "1"}) + huge + "\r\n",
         Make(180, 2, 1, 1, 0, 0, 0, 0, 1), true},
        {"a megabyte without a line end", Lines({"180"}) + huge, Make(180, 1, 0, 0, 0, 0, 0, 0, 1),
         true},
        {"opacity beyond 16 bits", Lines({"32768", "2"}), Make(225, 2, 0, 0, 0, 0, 0, 0, 1), true},
        {"mode beyond a byte", Lines({"180", "256"}), Make(180, 1, 0, 0, 0, 0, 0, 0, 1), true},
        {"switch beyond a byte", Lines({"180", "2", "1", "1000"}),
         Make(180, 2, 1, 0, 0, 0, 0, 0, 1), true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the copies counted below come from this read alone.
        TempFolder temp;
        const fs::path file = temp / "me.dat";
        WriteBytes(file, c.bytes);
        Settings settings = kUntouched;
        const std::string told = LoadSettings(settings, file);
        EXPECT_EQ(settings, c.expected);
        const std::vector<std::string> copies = DamagedCopies(temp.Path());
        if (!c.damaged) {
            EXPECT_EQ(told, "");
            // Holds for the older layouts too: reading a two-line file does not turn it into one
            // of nine lines.
            EXPECT_EQ(ReadBytes(file), c.bytes);
            EXPECT_TRUE(copies.empty());
            continue;
        }
        // ASSERT and not EXPECT, because copies[0] is used next and would be out of bounds without
        // a copy.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(temp / copies[0]), c.bytes);
        EXPECT_NE(told.find("was damaged"), std::string::npos) << told;
        EXPECT_NE(told.find(copies[0]), std::string::npos) << told;
        // The new file has all nine lines however few the damaged one had, so the second read
        // below has nothing to report.
        EXPECT_EQ(ReadBytes(file), SettingsText(c.expected));
        // Told once: the next start reads a sound file.
        Settings again = kUntouched;
        EXPECT_EQ(LoadSettings(again, file), "");
        EXPECT_EQ(again, c.expected);
        EXPECT_EQ(DamagedCopies(temp.Path()).size(), 1u);
    }
}

TEST(SettingsFile, TheSentenceNamesTheSettingsThatWentBackToTheirDefaults) {
    TempFolder temp;
    const fs::path file = temp / "me.dat";
    // The first and the seventh line are unreadable, which are alphaLevel and autoAdd; the other
    // seven must not be named.
    WriteBytes(file, Lines({"x", "2", "1", "1", "1", "0", "", "1", "0"}));
    Settings settings = kUntouched;
    const std::string told = LoadSettings(settings, file);
    // The closing bracket belongs to the text sought: it shows that no third setting follows the
    // two.
    EXPECT_NE(told.find("2 settings could not be read and went back to the default (the opacity "
                        "of the keypad window and adding new words without asking)"),
              std::string::npos)
        << told;
}

TEST(SettingsFile, SomethingElseInThePlaceOfTheFileIsLeftAloneAndTheDefaultsUsed) {
    TempFolder temp;
    const fs::path file = temp / "me.dat";
    fs::create_directory(file);
    Settings settings = kUntouched;
    const std::string told = LoadSettings(settings, file);
    // No field may keep its -7: with nothing to read, all nine are set.
    EXPECT_EQ(settings, Make(225, 1, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_NE(told.find("cannot be read (it is a folder)"), std::string::npos) << told;
}

TEST(SettingsFile, SavingReplacesTheFileReadableByTheUserOnly) {
    TempFolder temp;
    const fs::path file = temp / "me.dat";
    WriteBytes(file, Lines({"140", "0"}));
    // Opens the old file to group and others, so that the check below fails if saving carries the
    // old permissions over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ASSERT_TRUE(SaveSettings(Make(200, 3, 0, 0, 0, 0, 0, 0), file));
    if (test::kPermissionBits) {
        EXPECT_EQ(Mode(file), kUserOnly);
    }
    EXPECT_EQ(ReadBytes(file), SettingsText(Make(200, 3, 0, 0, 0, 0, 0, 0)));
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"me.dat"});
}

TEST(SettingsFile, SavingThroughALinkReplacesTheLinkedFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and mingw's library makes none";
#endif
    TempFolder temp;
    fs::create_directory(temp / "dotfiles");
    WriteBytes(temp / "dotfiles/me.dat", Lines({"140", "0"}));
    // A relative target counts from the folder the link is in, not from the working folder, so
    // this leads to dotfiles/me.dat inside temp.
    fs::create_symlink("dotfiles/me.dat", temp / "me.dat");
    ASSERT_TRUE(SaveSettings(Make(200, 3, 0, 0, 0, 0, 0, 0), temp / "me.dat"));
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the linked one old; these two checks catch that.
    EXPECT_TRUE(fs::is_symlink(temp / "me.dat"));
    EXPECT_EQ(ReadBytes(temp / "dotfiles/me.dat"), SettingsText(Make(200, 3, 0, 0, 0, 0, 0, 0)));
}

// A failed save leaves the old file whole, leaves no new file behind and says why.
class FailedSave : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(file, old); }

    // `target` is where the save goes and may differ from `file`, the old settings that must come
    // through whole. `errorPart` has to follow the quoted target in the message directly.
    void ExpectSaveFails(const fs::path& target, const std::string& errorPart) {
        const std::vector<std::string> names = FileNames(folder);
        std::string error;
        EXPECT_FALSE(SaveSettings(Make(200, 3, 1, 1, 1, 1, 1, 1), target, &error));
        EXPECT_NE(error.find("The settings could not be saved in \"" + target.string() +
                             "\": " + errorPart),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("Any earlier settings file is unchanged."), std::string::npos)
            << error;
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(FileNames(folder), names);
    }

    // Must stay the first member: `folder` and `file` are initialised from it, and members are
    // made in the order they are declared.
    TempFolder temp;
    fs::path folder = temp.Path();
    fs::path file = temp / "me.dat";
    // Opacity 140 and mode 0, where ExpectSaveFails saves 200 and 3, so a file replaced after all
    // would show.
    std::string old = Lines({"140", "0", "1", "0", "1", "0", "1", "0"});
};

TEST_F(FailedSave, WhenTheNewFileCannotBeWrittenWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on a process's file size to provoke the failure";
#else
    // Files may grow to one byte only; the signal would end the process instead of failing.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit tiny = saved;
    // Lowers the soft limit only. A process may raise that again up to the hard limit, while a
    // lowered hard limit could not be raised without privilege.
    tiny.rlim_cur = 1;
    // Ignored before the limit is set, so that a write beyond it returns an error.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    ExpectSaveFails(file,
                    "writing the new file failed (the file would be larger than this system "
                    "allows)");
    // Limit and signal handling belong to the whole process, so both are put back for the tests
    // that run after this one.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
#endif
}

TEST_F(FailedSave, WhenAFolderIsInThePlaceOfTheFile) {
    fs::create_directory(temp / "taken");
    WriteBytes(temp / "taken/inside", "x");
    ExpectSaveFails(temp / "taken", "the new file could not take the place of");
    EXPECT_EQ(ReadBytes(temp / "taken/inside"), "x");
}

TEST_F(FailedSave, WhenTheFolderCannotBeMade) {
    // me.dat is a regular file here, so no folder can be made below it.
    ExpectSaveFails(file / "numquill/me.dat",
                    "the folder \"" + (file / "numquill").string() + "\" could not be made");
}

TEST_F(FailedSave, WhenNoNewFileCanBeMade) {
    // The new file's name is longer than the old one's, and here too long for the file system.
    file = temp / std::string(250, 'n');
    // `file` is now the long name, and the checks read its bytes. The me.dat from SetUp stays in
    // the folder and counts among the names compared.
    WriteBytes(file, old);
    ExpectSaveFails(file, "no new file can be made in the folder");
}

TEST_F(FailedSave, WhenTheFolderIsReadOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only flag does not stop writing into it on Windows";
#else
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    // Without the write permission no name can be added, yet the folder can still be listed and
    // its files read for the checks.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectSaveFails(file, "no new file can be made in the folder");
#endif
}

}  // namespace
}  // namespace nq
