// Learning word priorities from a large text file, timed beside `wc -w` on the same
// file (the time to merely read and split it) and, when it is installed, beside a
// peer that learns unigram counts into SQLite (`text2ngram -n 1 -f sqlite`, which
// takes minutes on the whole file; --no-peer leaves it out). The text is made up from the factory
// word list, words drawn by their frequency, with capitals, punctuation and line breaks (its
// words follow each other at random: a hard case for word pairs, which seldom repeat), or
// given with --text=FILE.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "learning/learning_run.h"

namespace nq::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writes `megabytes` of made-up English text, the same every time.
void MakeText(const fs::path& file, int megabytes) {
    if (fs::exists(file) && fs::file_size(file) >= static_cast<std::uintmax_t>(megabytes) << 20) {
        return;
    }
    Dictionary dictionary;
    dictionary.openDictionary(NUMQUILL_FACTORY_DICTIONARY, Dictionary::Access::kReadOnly);
    std::vector<std::string> words;
    std::vector<double> weights;
    std::ifstream list(NUMQUILL_DATA_DIR "/words-en.tsv");
    std::string line;
    std::getline(list, line);  // the header
    while (std::getline(list, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            continue;
        }
        const std::string word = line.substr(0, tab);
        if (Dictionary::wordKey(word).empty() ||
            word.find_first_not_of(".,?!'\"-:;()/@&*#$%+=_~<>[]{}|\\`^") == std::string::npos) {
            continue;
        }
        words.push_back(word);
        weights.push_back(std::pow(2.0, std::stod(line.substr(tab + 1)) / 2));
    }
    std::mt19937_64 random(20261215);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);
    std::ofstream out(file, std::ios::binary);
    std::string text;
    bool sentenceStart = true;
    std::uintmax_t written = 0;
    int onLine = 0;
    while (written < static_cast<std::uintmax_t>(megabytes) << 20) {
        std::string word = words[pick(random)];
        if (percent(random) == 0 && percent(random) < 20) {
            // Now and then a word no list knows, as names and typing slips are.
            word += "x" + std::to_string(percent(random) % 10);
        }
        if (sentenceStart && word[0] >= 'a' && word[0] <= 'z') {
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        }
        sentenceStart = false;
        text += word;
        const int p = percent(random);
        if (p < 7) {
            text += '.';
            sentenceStart = true;
        } else if (p < 12) {
            text += ',';
        }
        if (++onLine == 12) {
            text += '\n';
            onLine = 0;
        } else {
            text += ' ';
        }
        if (text.size() > (1 << 16)) {
            out << text;
            written += text.size();
            text.clear();
        }
    }
    out << text;
}

// Runs a command with its output thrown away; the wall time in seconds.
double TimeCommand(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (auto& arg : command) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Learned {
    double seconds = 0;
    std::int64_t tokens = 0;
};

// Learns the file into a fresh copy of the factory dictionary, as the dialog does.
Learned LearnFile(const fs::path& text, const fs::path& work) {
    fs::remove(work);
    fs::copy_file(NUMQUILL_FACTORY_DICTIONARY, work);
    Dictionary dictionary;
    dictionary.openDictionary(work);
    const auto start = Clock::now();
    LearningRun run(dictionary, {});
    if (!run.OpenFile(text, nullptr)) {
        return {};
    }
    while (run.ReadFileStep()) {
    }
    run.Finish();
    Learned learned{std::chrono::duration<double>(Clock::now() - start).count(), run.Tokens()};
    dictionary.closeDictionary();
    fs::remove(work);
    return learned;
}

bool HavePeer() {
    return TimeCommand({"text2ngram", "--version"}) >= 0;
}

}  // namespace
}  // namespace nq::bench

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path dataDir = fs::current_path();
    int megabytes = 64;
    bool peerWanted = true;
    fs::path given;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--data-dir=", 0) == 0) {
            dataDir = arg.substr(11);
        } else if (arg.rfind("--megabytes=", 0) == 0) {
            megabytes = std::stoi(arg.substr(12));
        } else if (arg.rfind("--text=", 0) == 0) {
            given = arg.substr(7);  // a real text instead of the made-up one
        } else if (arg == "--no-peer") {
            peerWanted = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    const fs::path big =
        given.empty() ? dataDir / ("learn-" + std::to_string(megabytes) + "mb.txt") : given;
    if (given.empty()) {
        nq::bench::MakeText(big, megabytes);
    }
    const fs::path work = dataDir / "learn-work.dat";
    const bool peer = peerWanted && nq::bench::HavePeer();

    struct Figures {
        double wc = 0, learn = 0, tokens = 0, peer = 0;
    } f;
    auto manual = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
            benchmark::kMillisecond);
    };
    // `wc -w` runs just before each learning run, so that both meet the same load on a
    // shared machine; the best of each is compared.
    manual(benchmark::RegisterBenchmark("learn/numquill", [&](benchmark::State& state) {
        for (auto _ : state) {
            const double wc = nq::bench::TimeCommand({"wc", "-w", big.string()});
            f.wc = f.wc == 0 ? wc : std::min(f.wc, wc);
            const auto learned = nq::bench::LearnFile(big, work);
            state.SetIterationTime(learned.seconds);
            state.counters["tokens/s"] = static_cast<double>(learned.tokens) / learned.seconds;
            state.counters["x wc -w"] = learned.seconds / wc;
            f.learn = f.learn == 0 ? learned.seconds : std::min(f.learn, learned.seconds);
            f.tokens = static_cast<double>(learned.tokens);
        }
    }));
    if (peer) {
        benchmark::RegisterBenchmark("learn/text2ngram",
                                     [&](benchmark::State& state) {
                                         for (auto _ : state) {
                                             const fs::path out = dataDir / "text2ngram.db";
                                             fs::remove(out);
                                             const double s = nq::bench::TimeCommand(
                                                 {"text2ngram", "-n", "1", "-l", "-f", "sqlite",
                                                  "-o", out.string(), big.string()});
                                             fs::remove(out);
                                             state.SetIterationTime(s);
                                             f.peer = s;
                                         }
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nLearning (best of 5, each beside a wc -w run)\n");
    std::printf("  text: %s, %.1f MB, %.1f M tokens\n", big.filename().string().c_str(),
                static_cast<double>(fs::file_size(big)) / (1 << 20), f.tokens / 1e6);
    std::printf("  %-34s %8.2f s\n", "wc -w", f.wc);
    std::printf("  %-34s %8.2f s   %.1f M tokens/s   %.2fx wc -w (aim: <= 3x)\n", "numquill",
                f.learn, f.tokens / f.learn / 1e6, f.learn / f.wc);
    if (peer) {
        std::printf("  %-34s %8.2f s   numquill is %.0fx faster (aim: >= 100x)\n",
                    "text2ngram -n 1 -l -f sqlite", f.peer, f.peer / f.learn);
    } else {
        std::printf("  (text2ngram left out: --no-peer, or Debian's presage is not installed)\n");
    }
    return 0;
}
