// Words files: what the user changed, exported and imported again into a fresh profile
// gives the same typing; damaged and hostile files change nothing half-way.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include <sstream>
#include <stdexcept>
#include <string>

#include "dictionary/dictionary_error.h"
#include "dictionary/user_words.h"
#include "dictionary/words_export.h"
#include "dictionary/words_file_reader.h"
#include "dictionary/words_import.h"
#include "platform/file_error_words.h"
#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

const test::TempDictionary::Words kWords = {
    {"he", 8}, {"if", 3}, {"hello", 10}, {"good", 7}, {"home", 6}, {"gone", 5}, {",", 41},
};

// A profile: a dictionary file and the core typing with it in SingleTap.
struct Profile {
    Profile() {
        words.OpenInto(sim.parts.dictionary);
        sim.parts.prediction.InitPrediction();
    }
    Dictionary& Dict() { return sim.parts.dictionary; }
    std::string Export() {
        std::ostringstream out;
        ExportWords(Dict(), out);
        return out.str();
    }
    ImportSummary Import(const std::string& text, ImportMode mode = ImportMode::kMerge) {
        std::istringstream in(text);
        return ImportWords(Dict(), in, mode);
    }
    // What SingleTap shows after the digits, then pad * once, then a fresh field.
    std::string Typed(const std::string& digits) {
        for (char d : digits) {
            sim.Press(vk::Numpad0 + (d - '0'));
            sim.Run(150);
        }
        std::string shown = sim.desktop.Field().Text();
        sim.Press(vk::Multiply);
        sim.Run(150);
        shown += "/" + sim.desktop.Field().Text();
        sim.Press(vk::Numpad0);
        sim.Run(300);
        sim.desktop.Field().Set("");
        return shown;
    }

    test::TempDictionary words{kWords};
    test::SimCore sim{kSingleTap};
};

// Files of the first format still import; exports are of the second.
const std::string kHeader = "# Numquill words, format 1\n";
const std::string kExportHeader = "# Numquill words, format 2\n";

TEST(WordsFile, ExportThenImportIntoAFreshProfileTypesTheSame) {
    Profile source;
    UserWords user(source.Dict(), {});
    user.Add("Zork");
    source.Dict().RaiseWordPriority("zork", 4);
    source.Dict().RaiseWordPriority("gone", 3);  // now above good on 4669
    source.Dict().RaiseWordPriority(",", 2);
    user.Block(source.Dict().FindWord("he")->rowid);
    const std::string exported = source.Export();
    EXPECT_EQ(exported, kExportHeader +
                            "he\t8\tblocked\n"
                            "gone\t8\tchanged\n"
                            ",\t43\tchanged\n"
                            "Zork\t5\tadded\n");

    Profile target;
    const ImportSummary summary = target.Import(exported);
    EXPECT_EQ(summary.Sentence(), "4 words merged (1 of them new).");
    EXPECT_EQ(target.Export(), exported);
    // Merging again changes nothing; a lower priority never lowers one.
    target.Import(kHeader + "gone\t1\tchanged\nZORK\t2\tadded\n");
    EXPECT_EQ(target.Export(), exported);

    const struct {
        std::string digits, shown;
    } typed[] = {{"4669", "gone/good"}, {"49", "if/if"}, {"3615", "Zork/Zork"}, {"7", ",/,"}};
    for (const auto& t : typed) {
        EXPECT_EQ(source.Typed(t.digits), t.shown);
        EXPECT_EQ(target.Typed(t.digits), t.shown);
    }
}

// A backup restored: the file's priorities, states and pair counts come back, lower ones
// too; with kReplaceAll what changed since on other words goes back to the factory's.
TEST(WordsFile, ReplacingRestoresABackupForItsWordsOrForAll) {
    struct Case {
        ImportMode mode;
        std::string sentence;
        std::string exported;  // after the import
        std::string typed;     // 4669 and pad * after it
    };
    const Case cases[] = {
        {ImportMode::kReplaceListed, "2 words restored, 1 word pair restored.",
         kExportHeader + "if\t3\tblocked\n"
                         "good\t9\tchanged\n"
                         "home\t9\tchanged\n"
                         "gone\t8\tchanged\n"
                         "Zork\t1\tadded\n"
                         "home\tgood\t5\tpair\n"
                         "gone\thome\t2\tpair\n",
         "good/home"},
        {ImportMode::kReplaceAll, "2 words restored, 1 word pair restored.",
         kExportHeader + "good\t9\tchanged\n"
                         "gone\t8\tchanged\n"
                         "Zork\t1\tadded\n"
                         "gone\thome\t2\tpair\n",
         "good/gone"},
    };
    for (const Case& c : cases) {
        Profile profile;
        Dictionary& dict = profile.Dict();
        dict.RaiseWordPriority("gone", 3);
        dict.RaiseWordPriority("good", 2);
        dict.AddPair("gone", "home", 2);
        const std::string backup = profile.Export();
        // Changed since: raised, lowered, blocked, a new word, more pairs.
        dict.RaiseWordPriority("gone", 40);
        dict.SetPriority(dict.FindWord("good")->rowid, 1);
        dict.RaiseWordPriority("home", 3);
        UserWords(dict, {}).Block(dict.FindWord("if")->rowid);
        UserWords(dict, {}).Add("Zork");
        dict.AddPair("gone", "home", 5);
        dict.AddPair("home", "good", 5);

        EXPECT_EQ(profile.Import(backup, c.mode).Sentence(), c.sentence);
        EXPECT_EQ(profile.Export(), c.exported);
        EXPECT_EQ(profile.Typed("4669"), c.typed) << "good comes first again";
    }
    // Merging the same backup lowers nothing.
    Profile profile;
    profile.Dict().RaiseWordPriority("gone", 40);
    profile.Import(kHeader + "gone\t8\tchanged\n");
    EXPECT_EQ(profile.Dict().FindWord("gone")->priority, 45);
    profile.Import(kHeader + "gone\t8\tchanged\n", ImportMode::kReplaceListed);
    EXPECT_EQ(profile.Dict().FindWord("gone")->priority, 8);
}

// A word the file has offered is unblocked by a restore; a merge leaves it blocked.
TEST(WordsFile, RestoringUnblocksWhatTheFileOffers) {
    for (const ImportMode mode : {ImportMode::kMerge, ImportMode::kReplaceListed}) {
        Profile profile;
        UserWords(profile.Dict(), {}).Block(profile.Dict().FindWord("he")->rowid);
        profile.Import(kHeader + "he\t8\tfactory\n", mode);
        EXPECT_EQ(profile.Dict().FindWord("he")->blocked, mode == ImportMode::kMerge);
    }
}

TEST(WordsFile, DamagedOrHostileFilesAreRefusedWholeOrSkippedLineByLine) {
    const std::string tooLong(1 << 20, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::string outcome;  // the summary, or the error
    } cases[] = {
        {"empty", "", "The file is empty, not a Numquill words file."},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             "\n",
         "The file is not a Numquill words file (its first line should read \"# Numquill "
         "words, format 2\")."},
        {"header only in a huge line", kHeader.substr(0, kHeader.size() - 1) + tooLong,
         "The file is not a Numquill words file (its first line should read \"# Numquill "
         "words, format 2\")."},
        {"newer format", "# Numquill words, format 7\nzork\t1\tadded\n",
         "The file was written by a newer Numquill (format 7); this one reads format 2."},
        {"nothing but the header", kHeader, "0 words merged."},
        {"windows line ends and a byte order mark",
         "\xEF\xBB\xBF# Numquill words, format 1\r\nzork\t3\tadded\r\n",
         "1 word merged (1 of them new)."},
        {"bad lines",
         kHeader + tooLong + "\n" +                         // line 2
             "\xff\xfe\t3\tadded\n" +                       // 3
             "hello\t-5\tchanged\n" +                       // 4
             "hello\t99999999999999999999\tchanged\n"       // 5
             "hello\t5\tweird\n" +                          // 6
             "hello 5 added\n\n" +                          // 7, then an empty line
             "caf\xC3\xA9\t3\tadded\n" +                    // 9
             "x');DROP/**/TABLE/**/words;--\t2\tadded\n" +  // 10: a word like any other
             "hello\t12\tchanged\textra\n",                 // 11
         "1 word merged (1 of them new), 8 lines skipped: line 2 is too long; line 3 is not "
         "UTF-8 text; line 4 has no valid priority (a whole number from 0 to 1000000000000); "
         "line 5 has no valid priority (a whole number from 0 to 1000000000000); line 6 has an "
         "unknown state (added, changed, blocked or factory); and 3 more."},
    };
    for (const auto& c : cases) {
        Profile profile;
        const std::string before = profile.Export();
        const auto count = profile.Dict().WordCount();
        try {
            EXPECT_EQ(profile.Import(c.text).Sentence(), c.outcome) << c.name;
        } catch (const DictionaryError& e) {
            EXPECT_EQ(e.what(), c.outcome) << c.name;
            EXPECT_EQ(profile.Export(), before) << c.name;
            EXPECT_EQ(profile.Dict().WordCount(), count) << c.name;
        }
    }
    Profile profile;
    profile.Import(cases[6].text);
    const auto stored = profile.Dict().FindWord("x');DROP/**/TABLE/**/words;--");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->priority, 2);
    EXPECT_EQ(profile.Dict().WordCount(), static_cast<std::int64_t>(kWords.size()) + 1);
}

// A stream that gives its text, then fails as a disk would.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(std::string text) : text(std::move(text)) {
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

  protected:
    int_type underflow() override { throw std::runtime_error("input/output error"); }

  private:
    std::string text;
};

TEST(WordsFile, AFileThatCannotBeReadToItsEndChangesNothing) {
    Profile profile;
    const std::string before = profile.Export();
    FailingBuffer buffer(kHeader + "zork\t3\tadded\ngone\t30\tchanged\nhe\t8\tblocked\n");
    std::istream in(&buffer);
    EXPECT_THROW(ImportWords(profile.Dict(), in), DictionaryError);
    EXPECT_EQ(profile.Export(), before);
    EXPECT_FALSE(profile.Dict().FindWord("zork"));
    // The dictionary is usable after the rollback.
    EXPECT_EQ(profile.Import(kHeader + "zork\t3\tadded\n").merged, 1);
}

TEST(WordsFile, TheSummaryCountsWithThousands) {
    ImportSummary summary;
    summary.merged = 1204;
    summary.added = 1;
    for (int line = 17; line < 24; ++line) {
        summary.Skip(line, "is not a word");
    }
    EXPECT_EQ(summary.Sentence(),
              "1,204 words merged (1 of them new), 7 lines skipped: line 17 is not a word; line "
              "18 is not a word; line 19 is not a word; line 20 is not a word; line 21 is not a "
              "word; and 2 more.");
    EXPECT_EQ(WithThousands(1234567), "1,234,567");
    EXPECT_EQ(WithThousands(999), "999");
}

// What cannot be a words file is refused at once, before it is opened (a pipe would wait
// for a writer, /dev/zero never ends), with a sentence that says what it is.
TEST(WordsFile, AFolderAPipeADeviceOrNothingIsRefusedAtOnce) {
    Profile profile;
    const std::filesystem::path folder = profile.words.Folder();
    std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {folder, "it is a folder, not a words file."},
        {folder / "missing.txt", "it does not exist."},
    };
#ifndef _WIN32
    const std::filesystem::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    cases.push_back({pipe, "it is a pipe, not a words file."});
    cases.push_back({"/dev/zero", "it is a device or a special file, not a words file."});
#endif
    const std::string before = profile.Export();
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file.string());
        try {
            ImportWordsFromFile(profile.Dict(), file);
            ADD_FAILURE() << "imported";
        } catch (const DictionaryError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The file " + file.string() + " cannot be imported: " + why);
        }
    }
    EXPECT_EQ(profile.Export(), before);
}

// The sentences of failed file operations say what the user can act on.
TEST(WordsFile, FileErrorsAreSaidInTheUsersWords) {
    EXPECT_EQ(FileErrorWords(ENOSPC), "the disk is full");
    EXPECT_EQ(FileErrorWords(EROFS), "the disk is read-only");
    EXPECT_EQ(FileErrorWords(ENOENT), "it does not exist");
    EXPECT_NE(FileErrorWords(EACCES).find("read-only for you"), std::string::npos);
}

}  // namespace
}  // namespace nq
