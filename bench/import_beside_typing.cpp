// Typing beside an import of a large words file into the same dictionary file: the time
// of one SingleTap key (the dictionary's reads and the write of an accepted word included)
// while `numquill --import-words` merges a file of 300,000 lines through a connection of
// its own, beside the same keys typed with nothing else running, in the same run. Then
// whether every word typed beside the import landed: its priorities and pairs must be
// those of the same words typed alone.
// Usage: import_beside_typing [--lines=300000] [--rounds=2] [--work-dir=DIR]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/words_file_reader.h"
#include "dictionary/words_import.h"
#include "keys/type_modes.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kSeed = 20261218;
// A person types a key every 100 ms or so; the keys here come faster, for more samples,
// but not back to back.
constexpr auto kKeyGap = std::chrono::milliseconds(2);

const std::vector<std::string> kCommon = {
    "the",  "of",   "and",  "to",   "in",   "is",   "you",  "that",  "it",   "he",
    "was",  "for",  "on",   "are",  "with", "as",   "his",  "they",  "at",   "be",
    "this", "have", "from", "or",   "one",  "had",  "by",   "word",  "but",  "not",
    "what", "all",  "were", "we",   "when", "can",  "said", "there", "good", "home",
    "make", "like", "time", "just", "know", "take", "year", "work",  "back", "call"};

// A words file of `lines` words the dictionary does not hold, seeded.
void WriteWordsFile(const fs::path& file, int lines) {
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> letter(0, 25);
    std::ofstream out(file, std::ios::binary);
    out << WordsFileReader::Header() << '\n';
    for (int i = 0; i < lines; ++i) {
        std::string word = "qx";
        for (int n = i; n > 0 || word.size() == 2; n /= 26) {
            word += static_cast<char>('a' + n % 26);
        }
        word += static_cast<char>('a' + letter(random));
        out << word << '\t' << 1 + i % 40 << "\tadded\n";
    }
}

struct Typing {
    std::vector<double> keyMs;
    int failed = 0;  // keys whose dictionary work failed (the engine drops the rest of them)
    int words = 0;
    bool kept = false;  // some word waited for the file
};

class Typist {
  public:
    // Over a copy of the factory dictionary of its own.
    Typist() : sim(kSingleTap) {
        file.OpenInto(sim.parts.dictionary);
        sim.parts.prediction.InitPrediction();
    }

    // Types the seeded words while `going` says so, or `words` words.
    Typing Type(const std::atomic<bool>* going, int words) {
        static constexpr int kPadCodes[] = {10, 6, 7, 8, 3, 4, 5, 0, 1, 2};
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<std::size_t> pick(0, kCommon.size() - 1);
        Typing typing;
        while (going != nullptr ? going->load() : typing.words < words) {
            std::string keys = Dictionary::wordKey(kCommon[pick(random)]);
            keys += '0';
            for (const char digit : keys) {
                const auto start = Clock::now();
                try {
                    sim.parts.prediction.PredictKey(kPadCodes[digit - '0'], false);
                } catch (const DictionaryError&) {
                    ++typing.failed;
                }
                typing.keyMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                std::this_thread::sleep_for(kKeyGap);
            }
            typing.kept = typing.kept || sim.parts.dictionary.HasKeptWrites();
            ++typing.words;
        }
        return typing;
    }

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
        return learned;
    }

    test::TempDictionary file;
    test::SimCore sim;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

int Run(int lines, int rounds, const fs::path& workDir) {
    const fs::path words = workDir / "import-beside-typing.txt";
    WriteWordsFile(words, lines);
    std::printf("Typing beside an import of %d lines (SingleTap, one key every %lld ms)\n", lines,
                static_cast<long long>(kKeyGap.count()));
    std::printf("%-7s %-16s %7s %9s %9s %9s %9s %7s %6s %7s\n", "round", "keys", "count", "p50 ms",
                "p99 ms", "max ms", "import s", "words", "lost", "failed");
    int lostTotal = 0;
    for (int round = 1; round <= rounds; ++round) {
        Typist beside;
        std::atomic<bool> going = true;
        double importSeconds = 0;
        std::string importError;
        std::thread importer([&] {
            const auto start = Clock::now();
            try {
                // As `numquill --import-words` opens it.
                Dictionary other;
                other.openDictionary(beside.file.File());
                other.SetBusyTimeout(5000);
                ImportWordsFromFile(other, words);
            } catch (const std::exception& e) {
                importError = e.what();
            }
            importSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            going = false;
        });
        const Typing during = beside.Type(&going, 0);
        importer.join();
        beside.sim.Run(500);  // the words kept meanwhile are written once the file is free
        if (!importError.empty()) {
            std::fprintf(stderr, "the import failed: %s\n", importError.c_str());
            return 1;
        }

        Typist alone;
        const Typing quiet = alone.Type(nullptr, during.words);
        const auto expected = alone.Learned();
        const auto got = beside.Learned();
        int lost = 0;
        for (const auto& [word, value] : expected) {
            const auto found = got.find(word);
            lost += found == got.end() || found->second != value ? 1 : 0;
        }
        lostTotal += lost + during.failed;
        std::printf("%-7d %-16s %7zu %9.3f %9.3f %9.3f %9s %7s %6s %7d\n", round, "alone",
                    quiet.keyMs.size(), Percentile(quiet.keyMs, 0.5), Percentile(quiet.keyMs, 0.99),
                    Percentile(quiet.keyMs, 1.0), "", "", "", quiet.failed);
        std::printf("%-7d %-16s %7zu %9.3f %9.3f %9.3f %9.1f %7d %6d %7d%s\n", round,
                    "beside import", during.keyMs.size(), Percentile(during.keyMs, 0.5),
                    Percentile(during.keyMs, 0.99), Percentile(during.keyMs, 1.0), importSeconds,
                    during.words, lost, during.failed,
                    during.kept ? "" : "  (no word had to wait)");
        std::printf("%-7d %-16s %7s %9.2f %9.2f\n", round, "ratio", "",
                    Percentile(during.keyMs, 0.5) / Percentile(quiet.keyMs, 0.5),
                    Percentile(during.keyMs, 0.99) / Percentile(quiet.keyMs, 0.99));
    }
    std::printf("words or pairs lost, and keys failed, over %d rounds: %d\n", rounds, lostTotal);
    fs::remove(words);
    return lostTotal == 0 ? 0 : 1;
}

}  // namespace
}  // namespace nq

int main(int argc, char** argv) {
    int lines = 300000;
    int rounds = 2;
    std::filesystem::path workDir = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--lines=", 0) == 0) {
            lines = std::stoi(std::string(arg.substr(8)));
        } else if (arg.rfind("--rounds=", 0) == 0) {
            rounds = std::stoi(std::string(arg.substr(9)));
        } else if (arg.rfind("--work-dir=", 0) == 0) {
            workDir = arg.substr(11);
        } else {
            std::fprintf(stderr, "usage: %s [--lines=N] [--rounds=N] [--work-dir=DIR]\n", argv[0]);
            return 2;
        }
    }
    return nq::Run(lines, rounds, workDir);
}
