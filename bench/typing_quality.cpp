// Prediction quality: the real engines on the simulated desktop type a real English text
// word by word, as a user would. SingleTap: the word's digits, then pad * until the word
// is shown, then pad 0. A word the dictionary does not offer is deleted (pad -), typed in
// MultiTap, added with pad . and spaced with pad 0. Reported: how often the first
// candidate is the word, the mean position of the wanted word among the candidates, keys pressed
// per character typed and the share of words not in the dictionary; first on the factory
// dictionary, then on a fresh copy that learned the first half of the text (its words and its word
// pairs). Both type the same words of the second half, each in two orders: candidates by priority
// alone (the setting "Use the word before" off), and ranked by how likely each is meant
// given the word before (on). Where the text ends a
// sentence the typist's word before is forgotten, as the mark typed there would.
//
//   typing_quality --text-dir=DIR [--words=N] [--work-dir=DIR] [--learned-only]
//
// DIR holds plain text files (read in name order; files ending .dat or .u8 and lines
// of a lone % are left out).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/core.h"
#include "dictionary/dictionary.h"
#include "keys/keypad_tables.h"
#include "learning/learning_run.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "platform/virtual_keys.h"
#include "support/core_parts.h"

namespace nq::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyGapMs = 100;
constexpr int kCommitWaitMs = 1600;  // past MultiTap's 1500 ms commit
constexpr int kMaxNextPresses = 60;

std::string ReadText(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && ext != ".dat" && ext != ".u8") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::string text;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line != "%") {
                text += line;
                text += '\n';
            }
        }
    }
    return text;
}

// A word of the text as a keypad types it, and whether a sentence ends after it.
struct TextWord {
    std::string word;
    bool endsSentence = false;
    std::size_t end = 0;  // byte offset in the text after the word
};

// Words as a keypad types them: runs of letters, with apostrophes inside (don't).
std::vector<TextWord> Words(std::string_view text) {
    std::vector<TextWord> words;
    std::string word;
    auto flush = [&](std::size_t at) {
        while (!word.empty() && word.back() == '\'') {
            word.pop_back();
        }
        if (!word.empty()) {
            words.push_back({word, false, at});
        }
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (c == '\'' && !word.empty())) {
            word += c;
            continue;
        }
        flush(i);
        if ((c == '.' || c == '!' || c == '?') && !words.empty()) {
            words.back().endsSentence = true;
        }
    }
    flush(text.size());
    return words;
}

struct Figures {
    long words = 0;
    long firstRight = 0;
    long notInDictionary = 0;
    long contractionsNotOffered = 0;  // SingleTap begins a new word after pad 7
    long nextPresses = 0;             // for the words the dictionary offered
    long keys = 0;
    long characters = 0;  // letters and the space after each word
    double seconds = 0;
    std::vector<std::string> missing;  // the first words not offered, to show
    // How often each word was offered only after pad *, and what came first instead.
    std::map<std::string, long> misses;
};

// One user typing into an editor on the simulated desktop.
class Typist {
  public:
    Typist(const fs::path& dictionaryFile, bool plus, bool wordBefore)
        : plus(plus),
          editor(desktop.AddWindow("Editor")),
          core(Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings) {
        settings.useWordBefore = wordBefore ? 1 : 0;
        core.Start(plus ? kSingleTapPlus : kSingleTap);
        parts.dictionary.openDictionary(dictionaryFile);
        parts.prediction.InitPrediction();
    }

    void Type(const TextWord& textWord, Figures& f) {
        TypeWord(textWord.word, f);
        if (textWord.endsSentence) {
            parts.prediction.LineEnded();  // as the sentence mark typed here would
        }
    }

    void TypeWord(const std::string& word, Figures& f) {
        const std::string wanted = Dictionary::LowerCase(word);
        const std::string key = Dictionary::wordKey(wanted);
        ++f.words;
        f.characters += static_cast<long>(word.size()) + 1;
        std::size_t typedDigits = 0;
        for (char digit : key) {
            Press(vk::Numpad0 + (digit - '0'), f);
            ++typedDigits;
            // SingleTap+ types the rest of its best word ahead: the user stops once the
            // word stands there whole (don't after 9667; SingleTap cannot type a digit
            // after pad 7 in the same word).
            if (plus && Shown() == wanted) {
                break;
            }
        }
        std::string shown = Shown();
        const std::string first = shown;
        int next = 0;
        while (shown != wanted && next < kMaxNextPresses) {
            Press(vk::Multiply, f);
            ++next;
            const std::string now = Shown();
            if (now == first || now == shown) {
                break;  // the candidates went round, or there are no more
            }
            shown = now;
        }
        if (shown == wanted) {
            f.firstRight += next == 0 ? 1 : 0;
            if (next > 0) {
                ++f.misses[wanted + " (after " + first + ")"];
            }
            f.nextPresses += next;
            Press(vk::Numpad0, f);
            Trim();
            return;
        }
        ++f.notInDictionary;
        f.contractionsNotOffered += word.find('\'') != std::string::npos ? 1 : 0;
        if (f.missing.size() < 40) {
            f.missing.push_back(word);
        }
        AddInMultiTap(wanted, typedDigits, f);
        Trim();
    }

  private:
    void Press(int key, Figures& f) {
        desktop.UserPress(key);
        clock.RunFor(kKeyGapMs);
        ++f.keys;
    }

    // The word being typed: the text after the last space, lower-cased.
    std::string Shown() {
        const std::string& text = desktop.Field().Text();
        const auto space = text.find_last_of(" \n");
        return Dictionary::LowerCase(space == std::string::npos ? text : text.substr(space + 1));
    }

    // Keeps the editor short; what was typed before the last word no longer matters.
    void Trim() {
        if (desktop.Field().Text().size() > 4000) {
            desktop.Field().Set("");
            parts.prediction.ResetPrediction();
        }
    }

    // Deletes what SingleTap showed, types the word letter by letter in MultiTap, adds it
    // with pad . and puts the space after it with pad 0.
    void AddInMultiTap(const std::string& word, std::size_t digitsTyped, Figures& f) {
        for (std::size_t i = 0; i < digitsTyped; ++i) {
            Press(vk::Subtract, f);
        }
        parts.modes.SetTypeMode(kMultiTap);  // NumLock, as the user would
        ++f.keys;
        int lastDigit = -1;
        for (char c : word) {
            int digit = 7;
            std::size_t presses = punctuationCycle.find(c) + 1;
            if (c >= 'a' && c <= 'z') {
                digit = LetterDigit(c);
                char first = c;
                while (first > 'a' && LetterDigit(static_cast<char>(first - 1)) == digit) {
                    --first;
                }
                presses = static_cast<std::size_t>(c - first) + 1;
            }
            if (digit == lastDigit) {
                clock.RunFor(kCommitWaitMs);
            }
            for (std::size_t p = 0; p < presses; ++p) {
                Press(vk::Numpad0 + digit, f);
            }
            lastDigit = digit;
        }
        clock.RunFor(kCommitWaitMs);
        Press(vk::Decimal, f);
        Press(vk::Numpad0, f);
        parts.modes.SetTypeMode(plus ? kSingleTapPlus : kSingleTap);
        ++f.keys;
        clock.RunFor(kCommitWaitMs);
    }

    bool plus;
    sim::SimClock clock;
    sim::SimDesktop desktop{clock};
    sim::SimKeypadView view{clock, 1000};
    Settings settings;
    WindowId editor = 0;

  public:
    Core core;
    CoreParts parts{core};
};

Figures TypeAll(const fs::path& dictionaryFile, const std::vector<TextWord>& words, bool plus,
                bool wordBefore) {
    Typist typist(dictionaryFile, plus, wordBefore);
    Figures f;
    const auto start = std::chrono::steady_clock::now();
    for (const TextWord& word : words) {
        typist.Type(word, f);
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return f;
}

void Print(const char* name, const Figures& f) {
    const long offered = f.words - f.notInDictionary;
    std::printf("%-46s %8ld %9.1f %%  %9.1f %%  %8.3f  %8.3f  %6.1f %% (%4.1f %%) %6.0f\n", name,
                f.words, 100.0 * f.firstRight / std::max(1L, f.words),
                100.0 * f.firstRight / std::max(1L, offered),
                1.0 + static_cast<double>(f.nextPresses) / std::max(1L, offered),
                static_cast<double>(f.keys) / std::max(1L, f.characters),
                100.0 * f.notInDictionary / std::max(1L, f.words),
                100.0 * f.contractionsNotOffered / std::max(1L, f.words), f.seconds);
}

}  // namespace
}  // namespace nq::bench

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    fs::path textDir;
    fs::path workDir = fs::temp_directory_path();
    long wanted = 30000;
    bool learnedOnly = false;  // --learned-only: leave out the factory dictionary's runs
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--text-dir=", 0) == 0) {
            textDir = std::string(arg.substr(11));
        } else if (arg.rfind("--words=", 0) == 0) {
            wanted = std::stol(std::string(arg.substr(8)));
        } else if (arg == "--learned-only") {
            learnedOnly = true;
        } else if (arg.rfind("--work-dir=", 0) == 0) {
            workDir = std::string(arg.substr(11));
        }
    }
    if (textDir.empty()) {
        std::fprintf(stderr, "usage: typing_quality --text-dir=DIR [--words=N] [--work-dir=DIR]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    const std::string text = nq::bench::ReadText(textDir);
    const std::vector<nq::bench::TextWord> all = nq::bench::Words(text);
    const std::size_t half = all.size() / 2;
    // The first half, as text to learn from: as it stands, marks and line ends included.
    const std::string firstHalf = text.substr(0, half > 0 ? all[half - 1].end : 0);
    const std::vector<nq::bench::TextWord> second(all.begin() + static_cast<std::ptrdiff_t>(half),
                                                  all.end());
    const std::vector<nq::bench::TextWord> typed(
        second.begin(),
        second.begin() + static_cast<std::ptrdiff_t>(
                             wanted <= 0 ? second.size()
                                         : std::min<std::size_t>(
                                               second.size(), static_cast<std::size_t>(wanted))));

    // A fresh copy of the factory dictionary for each run, learned from the first half
    // or not: typing changes the dictionary it types with.
    const fs::path factory = NUMQUILL_FACTORY_DICTIONARY;
    const fs::path copy = workDir / "typing-quality.dat";
    auto freshCopy = [&](bool learned) {
        fs::remove(copy);
        fs::copy_file(factory, copy);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
        if (learned) {
            nq::Dictionary dictionary;
            dictionary.openDictionary(copy);
            nq::LearningRun run(dictionary, [] {});
            run.LearnText(firstHalf);
            run.Finish();
        }
        return copy;
    };

    std::printf(
        "Text: %s, %.2f MB, %zu words; learned from the first %zu, typed %zu words of "
        "the second half\n",
        textDir.string().c_str(), static_cast<double>(text.size()) / 1e6, all.size(), half,
        typed.size());
    std::printf("%-46s %8s %11s  %11s  %8s  %8s  %18s %6s\n", "mode, dictionary", "words",
                "1st right", "1st|offered", "mean pos", "keys/chr", "not offered (with ')", "s");
    std::vector<std::string> missing;
    for (const bool plus : {false, true}) {
        const std::string mode = plus ? "SingleTap+" : "SingleTap";
        nq::bench::Figures before;
        nq::bench::Figures after;
        for (const bool wordBefore : {false, true}) {
            const std::string order = wordBefore ? ", word before" : ", priority";
            if (!learnedOnly) {
                before = nq::bench::TypeAll(freshCopy(false), typed, plus, wordBefore);
                nq::bench::Print((mode + order + ", factory").c_str(), before);
            }
            after = nq::bench::TypeAll(freshCopy(true), typed, plus, wordBefore);
            nq::bench::Print((mode + order + ", learned the first half").c_str(), after);
        }
        if (plus) {
            missing = before.missing;
        } else {
            std::vector<std::pair<long, std::string>> top;
            for (const auto& [miss, count] : after.misses) {
                top.emplace_back(count, miss);
            }
            std::sort(top.rbegin(), top.rend());
            std::printf("  most frequent words offered only after pad * (learned, word before):");
            for (std::size_t i = 0; i < top.size() && i < 15; ++i) {
                std::printf(" %s x%ld;", top[i].second.c_str(), top[i].first);
            }
            std::printf("\n");
        }
    }
    std::printf("First words SingleTap+ did not offer from the factory dictionary:");
    for (const std::string& word : missing) {
        std::printf(" %s", word.c_str());
    }
    std::printf("\n");
    fs::remove(copy);
    return 0;
}
