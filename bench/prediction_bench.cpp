// The time of one SingleTap keypress in the prediction driver (the level query
// included) at digit depths 1 to 5, on the factory dictionary and on a made-up
// dictionary of 500,000 words, beside an in-memory sorted-vector lookup of the same
// prefix measured in the same loop. Then what the keypad window's candidate strip adds
// to the key: its look ahead along the pad * walk, and the key with it. Last the factory
// dictionary with a million word pairs learned, each key typed after a word that has
// thousands of them, so that the words that followed it are looked up at every level.
//
//   prediction_bench [--data-dir=DIR] [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "dictionary/dictionary.h"
#include "memory_index.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_keypad_view.h"
#include "support/core_parts.h"
#include "synthetic_dictionary.h"
#include "table_reporter.h"

namespace nq::bench {
namespace {

// Also the least key length a sampled word must have, so that each prefix holds a digit for every
// depth Run is asked for.
constexpr int kMaxDepth = 5;
constexpr int kSamplePrefixes = 2000;
constexpr int kSyntheticWords = 500000;
// A million pairs: the best kPairWordsBefore words each followed by the best
// kPairWordsAfter words.
constexpr int kPairWordsBefore = 200;
constexpr int kPairWordsAfter = 5000;

// A copy of the factory dictionary with a million word pairs, made once.
void MakePairsDictionary(const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) {
        return;
    }
    // Built under another name and renamed at the end: a run stopped halfway leaves no file that
    // the exists check above would take for a finished one. A leftover from such a run is removed
    // first.
    const auto making = std::filesystem::path(file).concat(".making");
    std::filesystem::remove(making);
    std::filesystem::copy_file(NUMQUILL_FACTORY_DICTIONARY, making);
    // The copy takes over the permissions of the factory file, which may be read-only, and the
    // pairs could then not be written.
    std::filesystem::permissions(
        making, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Dictionary dictionary;
    dictionary.openDictionary(making);
    MemoryIndex index(dictionary);
    std::vector<const MemoryIndex::Entry*> byPriority;
    for (const auto& entry : index.Entries()) {
        byPriority.push_back(&entry);
    }
    // The index is in key order, so the words are ranked anew. The row id settles equal
    // priorities, which makes the choice of words the same on each run.
    std::sort(byPriority.begin(), byPriority.end(), [](const auto* a, const auto* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->rowid < b->rowid;
    });
    std::vector<std::int64_t> before;
    std::vector<std::int64_t> after;
    for (const auto* entry : byPriority) {
        // The lists are filled from the same ranking, so the best 200 words stand in both and are
        // also paired with themselves. A dictionary with fewer than 5000 words gives fewer pairs.
        if (before.size() < kPairWordsBefore) {
            before.push_back(entry->rowid);
        }
        if (after.size() < kPairWordsAfter) {
            after.push_back(entry->rowid);
        }
    }
    // Back in row order, so that the pairs are handed over ascending by the first row id and then
    // by the second.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    dictionary.BeginTransaction();
    std::uint64_t state = 20261215;
    std::vector<Dictionary::RowPair> pairs;
    for (const std::int64_t previous : before) {
        for (const std::int64_t next : after) {
            // A linear congruential step that wraps at 64 bits. The top five bits give 0 to 31, so
            // each count is 1 to 32, and the fixed seed repeats the same counts.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            pairs.push_back({previous, next, static_cast<std::int64_t>(state >> 59) + 1});
        }
    }
    dictionary.AddPairsByRow(pairs);
    dictionary.CommitTransaction();
    dictionary.closeDictionary();
    std::filesystem::rename(making, file);
}

// The phone-key code of a pad digit.
int CodeOf(char digit) {
    // Indexed by the digit itself: '0' gives 10, '1' gives 6 and '7' gives 0. Other characters
    // would read outside the table.
    static constexpr int kPadCodes[] = {10, 6, 7, 8, 3, 4, 5, 0, 1, 2};
    return kPadCodes[digit - '0'];
}

// A core on the simulated desktop with one dictionary open, its in-memory copy, and
// the prefixes to type: the keys of the dictionary's best words of 5 or more digits,
// best first, as people type them most.
class Subject {
  public:
    Subject(const std::filesystem::path& file, const std::string& name, bool wordBefore = false)
        : name(name) {
        settings.useWordBefore = wordBefore ? 1 : 0;
        // Read-only, so the typed keys cannot change the file and each benchmark meets the same
        // words.
        parts.dictionary.openDictionary(file, Dictionary::Access::kReadOnly);
        parts.prediction.InitPrediction();
        memory = std::make_unique<MemoryIndex>(parts.dictionary);
        std::vector<const MemoryIndex::Entry*> best;
        for (const auto& entry : memory->Entries()) {
            if (entry.key.size() >= kMaxDepth) {
                best.push_back(&entry);
            }
        }
        std::sort(best.begin(), best.end(), [](const auto* a, const auto* b) {
            return a->priority != b->priority ? a->priority > b->priority : a->rowid < b->rowid;
        });
        // Words that share their first five digits each add the prefix again, so common beginnings
        // are typed more often. A key 435569 gives 43556.
        for (std::size_t i = 0; i < best.size() && prefixes.size() < kSamplePrefixes; ++i) {
            prefixes.push_back(best[i]->key.substr(0, kMaxDepth));
        }
        // Ranked as in MakePairsDictionary, to pick the words that were given pairs there. Without
        // wordBefore the list stays empty, and Run then skips the text before the caret.
        if (wordBefore) {
            std::vector<const MemoryIndex::Entry*> all;
            for (const auto& entry : memory->Entries()) {
                all.push_back(&entry);
            }
            std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) {
                return a->priority != b->priority ? a->priority > b->priority : a->rowid < b->rowid;
            });
            for (std::size_t i = 0; i < all.size() && wordsBefore.size() < kPairWordsBefore; ++i) {
                wordsBefore.push_back(all[i]->word);
            }
        }
    }

    // Each iteration types depth - 1 keys untimed and times the last one, then the strip's
    // refresh, then the memory lookup of the same prefix. Only the key's time is reported as the
    // benchmark's time; the others come out as counters.
    void Run(benchmark::State& state, int mode, int depth) {
        parts.modes.SetTypeMode(mode);
        std::vector<double> predict;
        std::vector<double> lookup;
        std::vector<double> strip;
        std::vector<double> withStrip;
        double rows = 0;
        std::size_t next = 0;
        for (auto _ : state) {
            // next is raised here, before it picks the word before: the first prefix goes with
            // word 1, not word 0. With 2000 prefixes and 200 words, a prefix meets the same word
            // on each pass.
            const std::string& prefix = prefixes[next++ % prefixes.size()];
            parts.prediction.ResetPrediction();
            if (!wordsBefore.empty()) {
                parts.prediction.ReadBeforeCaret(wordsBefore[next % wordsBefore.size()] + " ");
            }
            // At depth 1 nothing is typed ahead, and the timed key is the first after the reset.
            for (int i = 0; i + 1 < depth; ++i) {
                parts.prediction.PredictKey(CodeOf(prefix[static_cast<std::size_t>(i)]), false);
            }
            const auto t0 = std::chrono::steady_clock::now();
            auto shown = parts.prediction.PredictKey(
                CodeOf(prefix[static_cast<std::size_t>(depth - 1)]), false);
            const auto t1 = std::chrono::steady_clock::now();
            // Timed apart from the key, and after it, since the strip shows what follows from the
            // key just typed.
            parts.strip.Refresh();
            const auto t1s = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(parts.strip.Shown());
            // Short prefixes are bounded in length: depth 1 takes keys of up to 3 digits and depth
            // 2 up to 4. From depth 3 on, 0 lifts the bound.
            const auto found = memory->Lookup(std::string_view(prefix).substr(0, depth),
                                              depth <= 2 ? depth + 2 : 0);
            const auto t2 = std::chrono::steady_clock::now();
            const double stripUs = std::chrono::duration<double, std::micro>(t1s - t1).count();
            benchmark::DoNotOptimize(shown);
            benchmark::DoNotOptimize(found.empty() ? nullptr : found.front());
            rows += static_cast<double>(found.size());
            const double predictUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
            predict.push_back(predictUs);
            lookup.push_back(std::chrono::duration<double, std::micro>(t2 - t1s).count());
            strip.push_back(stripUs);
            // Added up key by key, because the median or p99 of the sums is not the sum of the two
            // medians or p99s.
            withStrip.push_back(predictUs + stripUs);
            // The library wants seconds, and the samples are in microseconds.
            state.SetIterationTime(predictUs / 1e6);
        }
        const double predictMedian = Percentile(predict, 0.50);
        const double predictP99 = Percentile(predict, 0.99);
        const double lookupMedian = Percentile(lookup, 0.50);
        const double lookupP99 = Percentile(lookup, 0.99);
        state.counters["median_us"] = predictMedian;
        state.counters["p99_us"] = predictP99;
        state.counters["mem_median_us"] = lookupMedian;
        state.counters["mem_p99_us"] = lookupP99;
        // Above 1, the key takes longer than the lookup in memory.
        state.counters["ratio_median"] = predictMedian / lookupMedian;
        state.counters["ratio_p99"] = predictP99 / lookupP99;
        // The mean number of rows the memory lookup gave, not a count from the prediction.
        state.counters["rows"] = rows / static_cast<double>(predict.size());
        state.counters["strip_median_us"] = Percentile(strip, 0.50);
        state.counters["strip_p99_us"] = Percentile(strip, 0.99);
        state.counters["key_strip_median_us"] = Percentile(withStrip, 0.50);
        state.counters["key_strip_p99_us"] = Percentile(withStrip, 0.99);
    }

    const std::string name;

  private:
    // Works on a copy, because nth_element reorders the samples. The rank is rounded down: of 4000
    // samples, p = 0.50 takes index 1999 and p = 0.99 index 3959.
    static double Percentile(std::vector<double> samples, double p) {
        if (samples.empty()) {
            return 0;
        }
        const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
        std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                         samples.end());
        return samples[at];
    }

    // The order of these members matters: the desktop and view are built from the clock, the core
    // from them and the settings, and the parts from the core.
    sim::SimClock clock;
    sim::SimDesktop desktop{clock};
    sim::SimKeypadView view{clock, 1000};
    Settings settings;
    WindowId editor = desktop.AddWindow("Editor");
    Core core{Platform{desktop, desktop, desktop.clipboard, desktop, clock, view}, settings};
    CoreParts parts{core};
    std::unique_ptr<MemoryIndex> memory;
    std::vector<std::string> prefixes;
    std::vector<std::string> wordsBefore;
};

}  // namespace
}  // namespace nq::bench

int main(int argc, char** argv) {
    std::filesystem::path dataDir = std::filesystem::current_path();
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // This flag is kept from the benchmark library; the rest, the program name included, goes
        // on to it.
        if (arg.rfind("--data-dir=", 0) == 0) {
            dataDir = arg.substr(11);
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    const auto synthetic = dataDir / "synthetic-500k.dat";
    nq::bench::MakeSyntheticDictionary(synthetic, nq::bench::kSyntheticWords);
    nq::bench::Subject factory(NUMQUILL_FACTORY_DICTIONARY, "factory");
    nq::bench::Subject large(synthetic, "500k");
    const auto pairs = dataDir / "factory-1m-pairs.dat";
    // The file must exist before the subject below opens it read-only.
    nq::bench::MakePairsDictionary(pairs);
    nq::bench::Subject withPairs(pairs, "factory+1M pairs", true);

    // Registering only stores the lambdas, which hold pointers to the subjects. These must live
    // until RunSpecifiedBenchmarks returns, as locals of main do. Three subjects, two modes and
    // five depths make 30 benchmarks.
    for (auto* subject : {&factory, &large, &withPairs}) {
        for (int mode : {nq::kSingleTap, nq::kSingleTapPlus}) {
            for (int depth = 1; depth <= nq::bench::kMaxDepth; ++depth) {
                const std::string name = subject->name + "/" +
                                         (mode == nq::kSingleTap ? "SingleTap" : "SingleTap+") +
                                         "/depth:" + std::to_string(depth);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [subject, mode, depth](benchmark::State& state) {
                                                 subject->Run(state, mode, depth);
                                             })
                    ->UseManualTime()
                    ->Iterations(4000)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    nq::bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
