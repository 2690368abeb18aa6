// Any bytes as a learned text, cut into blocks at places the input chooses: counting
// never crashes, gives the same words, counts and word pairs however the text is cut,
// every counted word is what cleanWord makes of a token (never empty, no separator in
// it), and the pairs stay consistent with the words: in order, each once, between
// counted words, and no word the second of more pairs than it occurred. Learned into a
// dictionary, every pair names two of its words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "learning/learning_run.h"
#include "learning/word_counts.h"

namespace {

using nq::fuzz::Check;

// Pairs end in words of an even length: some words are wanted as the second, some not.
bool EvenLength(const std::string& word) {
    return word.size() % 2 == 0;
}

void CheckPairs(const nq::WordCounts& counts) {
    const auto& words = counts.Words();
    std::vector<std::int64_t> asSecond(words.size());
    const nq::WordCounts::Pair* before = nullptr;
    for (const nq::WordCounts::Pair& pair : counts.Pairs()) {
        Check(pair.previous < words.size() && pair.next < words.size() && pair.count > 0);
        Check(EvenLength(words[pair.next].word));
        if (before != nullptr) {
            Check(before->previous < pair.previous ||
                  (before->previous == pair.previous && before->next < pair.next));
        }
        before = &pair;
        asSecond[pair.next] += pair.count;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        Check(asSecond[i] <= words[i].count);
    }
}

// A dictionary with words sharing their keys (he/if, good/home), so that the learning run
// keeps pairs; it grows over the whole run, as a user's does.
nq::Dictionary& LearningDictionary() {
    static nq::fuzz::ScratchDictionary scratch("nq-fuzz-learn");
    static const bool filled = [] {
        for (const char* word : {"he", "if", "good", "home", "gone", "the"}) {
            scratch.dictionary.InsertWord(word, nq::Dictionary::wordKey(word), 5, 5);
        }
        return true;
    }();
    (void)filled;
    return scratch.dictionary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 13 + 1;  // the block size the text arrives in
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    nq::WordCounts whole(" \r\n", EvenLength);
    whole.Add(text);
    whole.Finish();
    nq::WordCounts cut(" \r\n", EvenLength);
    for (std::size_t at = 0; at < text.size(); at += step) {
        cut.Add(text.substr(at, step));
    }
    cut.Finish();

    Check(whole.Words().size() == cut.Words().size());
    Check(whole.Tokens() == cut.Tokens());
    for (std::size_t i = 0; i < whole.Words().size(); ++i) {
        const auto& a = whole.Words()[i];
        const auto& b = cut.Words()[i];
        Check(a.word == b.word && a.count == b.count && a.count > 0);
        Check(!a.word.empty() && a.word.find_first_of(" \r\n") == std::string::npos);
        Check(nq::cleanWord(a.word) == a.word);
    }
    Check(whole.Pairs().size() == cut.Pairs().size());
    for (std::size_t i = 0; i < whole.Pairs().size(); ++i) {
        const auto& a = whole.Pairs()[i];
        const auto& b = cut.Pairs()[i];
        Check(a.previous == b.previous && a.next == b.next && a.count == b.count);
    }
    CheckPairs(whole);

    // Learning into the dictionary is a transaction on a file: a few inputs in sixteen,
    // so that the counting above keeps its pace.
    if (data[0] < 240) {
        return 0;
    }
    nq::Dictionary& dictionary = LearningDictionary();
    nq::LearningRun run(dictionary, {});
    run.LearnText(text);
    run.Finish();
    std::int64_t named = 0;
    dictionary.ForEachPair(
        [&](const std::string& previous, const std::string& word, std::int64_t count) {
            Check(!previous.empty() && !word.empty() && count > 0);
            ++named;
        });
    Check(named == dictionary.PairTotal());
    return 0;
}
