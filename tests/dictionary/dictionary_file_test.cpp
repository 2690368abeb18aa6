/*
 * Tests how DictionaryFile gets a usable dictionary open: by copying the factory file, by moving a
 * damaged file aside and replacing it, or by falling back to read-only use. Each test lays out
 * files and permissions in a temporary folder, calls Open and checks both the outcome and what is
 * left on disk. Cases that depend on missing write permission run in a child process, which sends
 * its findings back as text that the test compares.
 */
#include "dictionary/dictionary_file.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dictionary/dictionary_error.h"
#include "support/temp_dictionary.h"
#include "support/temp_path.h"

namespace nq {
namespace {

namespace fs = std::filesystem;
using test::FactoryDictionary;
using test::TempFolder;

// Binary mode keeps the bytes exact, so a moved file can be compared with what was written. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The temporary stream is destroyed at the end of the statement, so
// the bytes are written out before the next step opens the file.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Counted from the factory file itself, so the tests hold no fixed number that a new word list
// would break. Read-only access keeps the shared file unchanged.
std::int64_t FactoryWordCount() {
    Dictionary factory;
    factory.openDictionary(FactoryDictionary(), Dictionary::Access::kReadOnly);
    return factory.WordCount();
}

using test::kPermissionBits;
using test::ModeBits;

// Runs `body` in a child process that cannot write where its owner's permission bits
// say so: root writes anywhere, so as root the child becomes nobody. Returns what the
// body returned. Windows has no such bits and no fork: the body runs here.
std::string RunUnprivileged(const std::function<std::string()>& body) {
#ifdef _WIN32
    return body();
#else
    // The child has its own copy of memory, so its result can come back only through this pipe.
    // For the same reason a failed expectation inside the body would not reach the parent, and
    // bodies return text instead.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    // The child leaves through _exit, which runs no destructors or exit handlers, so it does not
    // clean up the fixture the parent is still using.
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        // The groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            result = "could not drop privileges";
        } else {
            result = body();
        }
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    // read returns 0 once every write end is closed, which is why the parent closes its own first.
    // Reading comes before waitpid, since a child with more output than the pipe holds would
    // otherwise block while the parent waits for it.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
#endif
}

// What an unprivileged opening saw, as one line to compare.
std::string Describe(const DictionaryFile& file) {
    // The first line holds the flags as 0 or 1, the second the message for the user; callers split
    // at the first line break. "typing" tells whether words can be read, "written" whether an
    // insert went through, so a file reported read-only is also tried in practice.
    Dictionary dictionary;
    const auto outcome = file.Open(dictionary);
    std::string text = "opened=" + std::to_string(outcome.opened) +
                       " readOnly=" + std::to_string(outcome.readOnly);
    if (outcome.opened) {
        text += " typing=" + std::to_string(!dictionary.SelectLevel("4", 3).empty());
        try {
            dictionary.InsertWord("zzyzx", "39393", 1, 0);
            text += " written=1";
        } catch (const DictionaryError&) {
            text += " written=0";
        }
    }
    return text + "\n" + outcome.message;
}

class DictionaryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The unprivileged child must reach the files.
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
        // Only the folder is made; the dictionary file is left to each test, so by default it is
        // missing.
        fs::create_directory(data);
    }

    // Members are initialised in the order of their declaration, and each path below is built from
    // the one above, so this order must stay.
    TempFolder folder;
    fs::path data = folder.Path() / "numquill";
    fs::path user = data / "dic.dat";
    DictionaryFile file{user, FactoryDictionary()};
};

TEST_F(DictionaryFileTest, AMissingFileStartsAsACopyOfTheFactoryDictionaryForTheUserOnly) {
    // Neither "share" nor "numquill" exists yet, so Open has to create the folders as well as the
    // file.
    const fs::path deep = folder.Path() / "share" / "numquill" / "dic.dat";
    DictionaryFile fresh(deep, FactoryDictionary());
    Dictionary dictionary;
    const auto outcome = fresh.Open(dictionary);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.readOnly);
    EXPECT_EQ(outcome.message, "");
    if (kPermissionBits) {
        EXPECT_EQ(ModeBits(deep), 0600u);
        EXPECT_EQ(ModeBits(deep.parent_path()), 0700u);
    }
    EXPECT_EQ(dictionary.WordCount(), FactoryWordCount());
    // Nothing else is left there; the open file's log and its index are its own.
    for (const auto& entry : fs::directory_iterator(deep.parent_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "dic.dat" || name == "dic.dat-wal" || name == "dic.dat-shm") << name;
    }

    // What the user adds stays: the next start opens the same file.
    dictionary.InsertWord("zzyzx", "39393", 1, 0);
    dictionary.closeDictionary();
    // An empty message means an ordinary opening, and finding the added word shows that the file
    // was not replaced by a new factory copy.
    EXPECT_EQ(fresh.Open(dictionary).message, "");
    EXPECT_TRUE(dictionary.FindWord("zzyzx"));
}

TEST_F(DictionaryFileTest, ADamagedFileIsMovedAsideAndReplaced) {
    std::string factoryBytes = ReadAll(FactoryDictionary());
    std::string pagesOverwritten = factoryBytes;
    // Overwrites bytes 12288 to 28671 and keeps the length, so the SQLite header at the start
    // stays intact and the damage lies further in.
    pagesOverwritten.replace(4096 * 3, 4096 * 4, std::string(4096 * 4, '\xA5'));
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"not a database", "these are not the words you are looking for\n"},
        {"empty", ""},
        {"overwritten pages", pagesOverwritten},
        {"truncated", factoryBytes.substr(0, factoryBytes.size() / 2)},
    };
    for (const auto& c : cases) {
        // A folder for each case keeps the files moved aside by one case out of the next.
        TempFolder place;
        const fs::path target = place.Path() / "dic.dat";
        WriteAll(target, c.bytes);
        WriteAll(target.string() + "-journal", "journal of " + c.name);
        DictionaryFile damaged(target, FactoryDictionary());
        Dictionary dictionary;
        const auto outcome = damaged.Open(dictionary);

        ASSERT_TRUE(outcome.opened) << c.name << ": " << outcome.message;
        EXPECT_FALSE(outcome.readOnly) << c.name;
        EXPECT_EQ(dictionary.WordCount(), FactoryWordCount()) << c.name;
        ASSERT_FALSE(outcome.movedTo.empty()) << c.name;
        EXPECT_EQ(outcome.movedTo.parent_path(), place.Path());
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(outcome.movedTo.filename().string().rfind("dic.dat.broken-", 0), 0u);
        EXPECT_NE(outcome.message.find(outcome.movedTo.string()), std::string::npos)
            << outcome.message;
        EXPECT_EQ(ReadAll(outcome.movedTo), c.bytes) << c.name;
        // A journal of the old file must not be played into the new one.
        EXPECT_FALSE(fs::exists(target.string() + "-journal")) << c.name;
        if (kPermissionBits) {
            EXPECT_EQ(ModeBits(target), 0600u);
        }
    }
}

TEST_F(DictionaryFileTest, AFileThatCannotBeOpenedIsMovedAsideToo) {
    fs::create_directory(user);  // a folder where the file should be
    // Finding this file below movedTo shows that the folder was moved with its contents, not
    // emptied.
    WriteAll(user / "keep.txt", "mine");
    Dictionary dictionary;
    const auto outcome = file.Open(dictionary);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(ReadAll(outcome.movedTo / "keep.txt"), "mine");
    EXPECT_TRUE(fs::is_regular_file(user));
}

TEST_F(DictionaryFileTest, TheWordsOfAReadOnlyDictionaryStillType) {
    // The copy has to be made before the folder loses its write permission below.
    fs::copy_file(FactoryDictionary(), user);
    fs::permissions(user, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const std::string seen = RunUnprivileged([&] { return Describe(file); });
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "opened=1 readOnly=1 typing=1 written=0");
    EXPECT_EQ(seen.substr(seen.find('\n') + 1),
              "The dictionary " + user.string() +
                  " cannot be written, so Numquill opened it read-only: words you add or teach "
                  "it are not kept.");
}

TEST_F(DictionaryFileTest, AnUnwritableFolderFallsBackToTheFactoryDictionaryReadOnly) {
    if (!kPermissionBits) {
        GTEST_SKIP() << "a folder's read-only flag does not stop writing into it on Windows";
    }
    WriteAll(user, "damaged");
    // The file is damaged and its folder is closed to writing, so it can be neither moved aside
    // nor replaced.
    fs::permissions(user, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    std::string seen = RunUnprivileged([&] { return Describe(file); });
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "opened=1 readOnly=1 typing=1 written=0");
    EXPECT_NE(seen.find("is damaged and its folder cannot be written"), std::string::npos) << seen;
    EXPECT_EQ(ReadAll(user), "damaged");  // left as it was

    // The second situation uses the same closed folder with no file at all, so the copy of the
    // factory dictionary cannot be created there.
    const fs::path missing = data / "other.dat";
    seen = RunUnprivileged([&] { return Describe(DictionaryFile(missing, FactoryDictionary())); });
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "opened=1 readOnly=1 typing=1 written=0");
    EXPECT_NE(seen.find("Numquill cannot create its dictionary " + missing.string()),
              std::string::npos)
        << seen;
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(DictionaryFileTest, WithoutAFactoryDictionaryNothingOpensAndTheUserIsTold) {
    // The user's file is missing too, as SetUp makes only its folder, so there is nothing to open
    // or to copy from.
    DictionaryFile nothing(user, folder.Path() / "no-such-factory.dat");
    Dictionary dictionary;
    const auto outcome = nothing.Open(dictionary);
    EXPECT_FALSE(outcome.opened);
    EXPECT_FALSE(dictionary.IsOpen());
    EXPECT_NE(outcome.message.find("no-such-factory.dat"), std::string::npos) << outcome.message;
}

}  // namespace
}  // namespace nq
