// Typing beside another writer of the same dictionary file: an import running in another
// thread (its own connection, as another process has), or a learning run of the program
// itself. Every word typed meanwhile must land, and the other run stays all or nothing.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/words_file_reader.h"
#include "dictionary/words_import.h"
#include "keys/type_modes.h"
#include "learning/learning_run.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::SimCore;
using test::TempDictionary;

constexpr unsigned kSeed = 20261218;
constexpr int kWordsTyped = 40;
constexpr int kImportLines = 30000;

// Words of the factory dictionary, typed in a seeded order.
const std::vector<std::string> kCommon = {
    "the",  "of",   "and",  "to",  "in",   "is",  "you",  "that",  "it",   "he",
    "was",  "for",  "on",   "are", "with", "as",  "his",  "they",  "at",   "be",
    "this", "have", "from", "or",  "one",  "had", "by",   "word",  "but",  "not",
    "what", "all",  "were", "we",  "when", "can", "said", "there", "good", "home"};

// A words file of `lines` new words (letters no factory word is made of), seeded.
std::string ImportFile(int lines) {
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text = WordsFileReader::Header() + "\n";
    for (int i = 0; i < lines; ++i) {
        std::string word = "qx";
        for (int n = i; n > 0 || word.size() == 2; n /= 26) {
            word += static_cast<char>('a' + n % 26);
        }
        word += static_cast<char>('a' + letter(random));
        text += word + "\t" + std::to_string(1 + i % 40) + "\tadded\n";
    }
    return text;
}

// A file read by the import that stops once, halfway, until released: the import then
// holds the file in the middle of its transaction, with rows written. With `failAfter`,
// reading fails after the pause, as a failing disk makes it.
class PausingFile : public std::streambuf {
  public:
    explicit PausingFile(std::string text, bool failAfter = false)
        : text(std::move(text)), pauseAt(this->text.size() / 2), failAfter(failAfter) {
        setg(this->text.data(), this->text.data(), this->text.data() + pauseAt);
    }
    void WaitUntilPaused() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return paused; });
    }
    // Also frees a waiter when the import failed before the pause.
    void Release() {
        std::lock_guard lock(mutex);
        paused = true;
        released = true;
        changed.notify_all();
    }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (egptr() == text.data() + text.size()) {
            return traits_type::eof();
        }
        {
            std::unique_lock lock(mutex);
            paused = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        if (failAfter) {
            throw std::runtime_error("the disk failed");  // the stream goes bad
        }
        setg(text.data(), text.data() + pauseAt, text.data() + text.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string text;
    std::size_t pauseAt;
    bool failAfter;
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false;
    bool released = false;
};

// The typing of a core in SingleTap over a copy of the factory dictionary.
class Typist {
  public:
    Typist() : sim(kSingleTap) {
        file.OpenInto(sim.parts.dictionary);
        sim.parts.prediction.InitPrediction();
    }

    // Types the seeded words (their keys, then Space) and one word of its own; what was
    // shown at each Space.
    std::vector<std::string> TypeWords() {
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<std::size_t> pick(0, kCommon.size() - 1);
        static constexpr int kPadCodes[] = {10, 6, 7, 8, 3, 4, 5, 0, 1, 2};
        std::vector<std::string> shown;
        for (int i = 0; i < kWordsTyped; ++i) {
            for (const char digit : Dictionary::wordKey(kCommon[pick(random)])) {
                sim.parts.prediction.PredictKey(kPadCodes[digit - '0'], false);
            }
            shown.push_back(sim.parts.prediction.PredictKey(kPadCodes[0], false));
            shown.back() = sim.parts.prediction.GetLastWord();
        }
        sim.parts.adder.AddWord("zzyzzx");
        return shown;
    }

    // The priorities of the typed words and the pairs among them.
    std::map<std::string, std::int64_t> Learned() {
        Dictionary& d = sim.parts.dictionary;
        std::map<std::string, std::int64_t> learned;
        for (const std::string& word : kCommon) {
            learned[word] = d.FindWord(word)->priority;
            for (const std::string& next : kCommon) {
                if (const std::int64_t count = d.PairCount(word, next)) {
                    learned[word + " " + next] = count;
                }
            }
        }
        const auto added = d.FindWord("zzyzzx");
        learned["zzyzzx"] = added ? added->priority : -1;
        return learned;
    }

    TempDictionary file;
    SimCore sim;
};

TEST(ConcurrentUse, WordsTypedBesideAnImportAreAllKept) {
    Typist alone;
    const std::vector<std::string> shownAlone = alone.TypeWords();
    const auto learnedAlone = alone.Learned();

    Typist typist;
    const std::int64_t wordsBefore = typist.sim.parts.dictionary.WordCount();
    PausingFile source(ImportFile(kImportLines));
    ImportSummary summary;
    std::string importError;
    std::thread importer([&] {
        try {
            Dictionary other;
            other.openDictionary(typist.file.File());
            other.SetBusyTimeout(5000);
            std::istream in(&source);
            summary = ImportWords(other, in);
        } catch (const std::exception& e) {
            importError = e.what();
            source.Release();
        }
    });
    source.WaitUntilPaused();  // the import holds the file, its rows half written
    const std::vector<std::string> shown = typist.TypeWords();
    const bool keptWhileImporting = typist.sim.parts.dictionary.HasKeptWrites();
    source.Release();
    importer.join();
    ASSERT_EQ(importError, "");
    typist.sim.Run(500);  // the core writes what it kept once the file is free

    EXPECT_TRUE(keptWhileImporting);
    EXPECT_FALSE(typist.sim.parts.dictionary.HasKeptWrites());
    EXPECT_EQ(shown, shownAlone);  // reading went on as usual
    EXPECT_EQ(typist.Learned(), learnedAlone);
    EXPECT_EQ(summary.added, kImportLines);
    EXPECT_EQ(typist.sim.parts.dictionary.WordCount(), wordsBefore + kImportLines + 1);
}

TEST(ConcurrentUse, AnImportThatFailsBesideTypingLeavesOnlyTheTypedWords) {
    Typist alone;
    alone.TypeWords();
    const auto learnedAlone = alone.Learned();

    Typist typist;
    const std::int64_t wordsBefore = typist.sim.parts.dictionary.WordCount();
    PausingFile source(ImportFile(kImportLines), true);
    std::string importError;
    std::thread importer([&] {
        try {
            Dictionary other;
            other.openDictionary(typist.file.File());
            std::istream in(&source);
            ImportWords(other, in);
        } catch (const std::exception& e) {
            importError = e.what();
            source.Release();
        }
    });
    source.WaitUntilPaused();
    typist.TypeWords();
    source.Release();
    importer.join();
    typist.sim.Run(500);

    EXPECT_NE(importError.find("nothing was imported"), std::string::npos) << importError;
    EXPECT_EQ(typist.Learned(), learnedAlone);
    EXPECT_EQ(typist.sim.parts.dictionary.WordCount(), wordsBefore + 1);
}

TEST(ConcurrentUse, WordsTypedDuringAnAbandonedLearningRunAreKept) {
    Typist alone;
    alone.TypeWords();
    const auto learnedAlone = alone.Learned();

    Typist typist;
    Dictionary& d = typist.sim.parts.dictionary;
    const std::int64_t wordsBefore = d.WordCount();
    {
        LearningRun run(d, {});
        run.LearnText("qxlearned qxlearned qxother and and and");
        run.WriteStep();  // the run writes, and holds the file until it ends
        typist.TypeWords();
        EXPECT_TRUE(d.HasKeptWrites());
    }  // abandoned: nothing of the run is written
    typist.sim.Run(500);

    EXPECT_FALSE(d.HasKeptWrites());
    EXPECT_EQ(typist.Learned(), learnedAlone);
    EXPECT_FALSE(d.FindWord("qxlearned"));
    EXPECT_EQ(d.WordCount(), wordsBefore + 1);
}

TEST(ConcurrentUse, WordsTypedDuringAFinishedLearningRunAddToWhatItLearned) {
    Typist typist;
    Dictionary& d = typist.sim.parts.dictionary;
    const std::int64_t before = d.FindWord("and")->priority;
    {
        LearningRun run(d, {});
        run.LearnText("and and and");
        run.WriteStep();
        typist.TypeWords();
        run.Finish();
    }
    typist.sim.Run(500);

    Typist alone;
    alone.TypeWords();
    EXPECT_EQ(d.FindWord("and")->priority, alone.Learned()["and"] + 3);
    EXPECT_GT(alone.Learned()["and"], before);
}

}  // namespace
}  // namespace nq
