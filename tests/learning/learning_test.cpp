// Learning word priorities from pasted text and from files.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>

#include "dictionary/dictionary_error.h"
#include "learning/learning_run.h"
#include "learning/word_counts.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;
using test::TempFolder;

// "aa", "ab", ... "az", "ba", ...: the i-th of many words made up for a test.
std::string TwoLetters(int i) {
    return {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
}

std::int64_t Priority(Dictionary& d, const std::string& word) {
    const auto row = d.FindWord(word);
    return row ? row->priority : -1;
}

class Learning : public testing::Test {
  protected:
    void SetUp() override { words.OpenInto(dictionary); }

    void Learn(std::string_view text) {
        LearningRun run(dictionary, [this] { ++resets; });
        run.LearnText(text);
        run.Finish();
    }

    void WriteFile(const std::filesystem::path& path, std::string_view content) {
        std::ofstream(path, std::ios::binary) << content;
    }

    TempDictionary words{{{"the", 5}, {"cat", 2}, {"dog", 0}, {"don't", 0}}};
    Dictionary dictionary;
    int resets = 0;
};

TEST(CleanWord, TakesPunctuationOffBothEndsAndLowersTheCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"The", "the"},    {"cat,", "cat"},
        {"CAT.", "cat"},   {"(the)", "the"},
        {"...", ""},       {"don't", "don't"},
        {"\"Hi!\"", "hi"}, {"e-mail", "e-mail"},
        {"", ""},          {"caf\xc3\xa9", "caf\xc3\xa9"}};
    for (const auto& [token, word] : cases) {
        EXPECT_EQ(cleanWord(token), word) << token;
    }
}

TEST(WordCountsTest, TokensSplitAtSingleSpacesAcrossBlocks) {
    WordCounts counts;
    counts.Add("The cat, the ");
    counts.Add("CA");  // a token cut at a block's end
    counts.Add("T. (the)");
    counts.Finish();
    ASSERT_EQ(counts.Words().size(), 2u);
    EXPECT_EQ(counts.Words()[0].word, "the");
    EXPECT_EQ(counts.Words()[0].count, 3);
    EXPECT_EQ(counts.Words()[1].word, "cat");
    EXPECT_EQ(counts.Words()[1].count, 2);
}

// Long words, and more tokens than are counted at a time, in any letter case and cut
// anywhere by the blocks.
TEST(WordCountsTest, LongWordsAndLongTextsCountTheSameHoweverCut) {
    const std::string longWord = "Pneumonoultramicroscopicsilicovolcanoconiosis";
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += (i % 2 ? longWord : "the") + " cat\n" +
                std::string(i % 3 ? "" : "TWENTYLETTERWORDHERE ");
    }
    WordCounts whole(" \n");
    whole.Add(text);
    whole.Finish();
    WordCounts cut(" \n");
    for (std::size_t at = 0; at < text.size(); at += 7) {
        cut.Add(std::string_view(text).substr(at, 7));
    }
    cut.Finish();
    for (const WordCounts* counts : {&whole, &cut}) {
        ASSERT_EQ(counts->Words().size(), 4u);
        EXPECT_EQ(counts->Words()[0].word, "the");
        EXPECT_EQ(counts->Words()[0].count, 10);
        EXPECT_EQ(counts->Words()[1].count, 20);
        EXPECT_EQ(counts->Words()[2].word, "twentyletterwordhere");
        EXPECT_EQ(counts->Words()[2].count, 7);
        EXPECT_EQ(counts->Words()[3].word, "pneumonoultramicroscopicsilicovolcanoconiosis");
        EXPECT_EQ(counts->Words()[3].count, 10);
        EXPECT_EQ(counts->Tokens(), 47);
    }
}

// Words are lower-cased and hashed eight bytes at a time, straight from the block: every
// byte value, at every place of a word of any length, with any bytes after it, must count
// as the word lower-cased letter by letter would.
TEST(WordCountsTest, EveryByteAtEveryPlaceCountsAsItsWordLowerCased) {
    std::string text;
    std::vector<std::string> tokens;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == ' ' || byte == '\n') {
            continue;
        }
        for (const std::size_t size : {1, 7, 8, 9, 16, 17, 24, 25}) {
            for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
                std::string token(size, byte % 2 ? 'Q' : 'q');
                token[at] = static_cast<char>(byte);
                tokens.push_back(token);
                text += token + (byte % 3 ? " " : "\n");
            }
        }
    }
    std::vector<std::pair<std::string, std::int64_t>> expected;
    for (const std::string& token : tokens) {
        const std::string word = cleanWord(token);
        if (word.empty()) {
            continue;
        }
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [&](const auto& e) { return e.first == word; });
        if (found == expected.end()) {
            expected.emplace_back(word, 1);
        } else {
            ++found->second;
        }
    }
    for (const std::size_t block : {text.size(), std::size_t{5}}) {
        WordCounts counts(" \n");
        for (std::size_t at = 0; at < text.size(); at += block) {
            counts.Add(std::string_view(text).substr(at, block));
        }
        counts.Finish();
        std::vector<std::pair<std::string, std::int64_t>> got;
        for (const auto& entry : counts.Words()) {
            got.emplace_back(entry.word, entry.count);
        }
        EXPECT_EQ(got, expected) << "blocks of " << block;
    }
}

TEST_F(Learning, EachOccurrenceRaisesAKnownWord) {
    Learn("The cat, the CAT. (the)");
    EXPECT_EQ(Priority(dictionary, "the"), 8);
    EXPECT_EQ(Priority(dictionary, "cat"), 4);
    EXPECT_EQ(resets, 1) << "the word being predicted is forgotten";
}

TEST_F(Learning, NewKeyableWordEntersWithItsCount) {
    Learn("zorb zorb zorb caf\xc3\xa9 ... don't");
    const auto zorb = dictionary.FindWord("zorb");
    ASSERT_TRUE(zorb);
    EXPECT_EQ(zorb->priority, 3);
    EXPECT_EQ(zorb->defaultPri, 0);
    EXPECT_EQ(zorb->key, "3618");
    EXPECT_FALSE(dictionary.FindWord("caf\xc3\xa9")) << "a word that cannot be keyed is not added";
    EXPECT_EQ(Priority(dictionary, "don't"), 1);
}

// A large run rebuilds the level order after its writes: the result is the same as
// word by word, and levels come back in priority order.
TEST_F(Learning, LargeRunGivesTheSameCountsAndKeepsLevelsInOrder) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "w" + std::to_string(i) + "q ";
    }
    text += "cat cat cat cat the tie tie tie tie tie tie tie";
    Learn(text);
    EXPECT_EQ(Priority(dictionary, "cat"), 6);
    EXPECT_EQ(Priority(dictionary, "the"), 6);
    EXPECT_EQ(Priority(dictionary, "tie"), 7);
    EXPECT_EQ(Priority(dictionary, "w2999q"), 1);
    EXPECT_EQ(dictionary.WordCount(), 3005);
    const auto level = dictionary.SelectLevel("2", 3);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0].word, "tie");
    EXPECT_EQ(level[1].word, "the");
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
}

// A run finds the words it knows by their rows as they were when it began; typing may
// change the dictionary meanwhile: a word deleted (its row then given to another word)
// or added is still counted as itself.
TEST_F(Learning, WordsChangedDuringTheRunAreCountedAsThemselves) {
    const std::int64_t zap = dictionary.InsertWord("zap", "927", 4, 0);
    LearningRun run(dictionary, {});
    run.LearnText("zap zap mop the");
    ASSERT_TRUE(dictionary.DeleteAddedWord(zap));
    ASSERT_EQ(dictionary.InsertWord("zip", "947", 3, 0), zap) << "the row is used again";
    dictionary.InsertWord("mop", "667", 1, 0);
    run.LearnText("the");  // a word met twice in one run is raised by both
    run.Finish();
    EXPECT_EQ(Priority(dictionary, "zip"), 3);
    EXPECT_EQ(Priority(dictionary, "zap"), 2);
    EXPECT_EQ(Priority(dictionary, "mop"), 2);
    EXPECT_EQ(Priority(dictionary, "the"), 7);
}

// Most of a dictionary's words learned at once are raised by a walk over their rows, with
// the same checks: a row whose word changed is left alone, letter case does not matter.
TEST_F(Learning, ManyWordsAtOnceAreRaisedOnlyWhereTheirRowStillHoldsThem) {
    std::string text = "zap zap Qab";
    for (int i = 0; i < 150; ++i) {
        const std::string word = "q" + TwoLetters(i);
        dictionary.InsertWord(i == 1 ? "Qab" : word, Dictionary::wordKey(word), 1, 0);
        text += " " + word;
    }
    const std::int64_t zap = dictionary.InsertWord("zap", "927", 4, 0);
    LearningRun run(dictionary, {});
    run.LearnText(text);
    ASSERT_TRUE(dictionary.DeleteAddedWord(zap));
    ASSERT_EQ(dictionary.InsertWord("zip", "947", 3, 0), zap) << "the row is used again";
    run.Finish();
    EXPECT_EQ(Priority(dictionary, "zip"), 3);
    EXPECT_EQ(Priority(dictionary, "zap"), 2);
    EXPECT_EQ(Priority(dictionary, "qaa"), 2);
    EXPECT_EQ(Priority(dictionary, "qab"), 3);
    EXPECT_EQ(Priority(dictionary, "qft"), 2);
}

// New words are added many to a statement. One that typing adds during the run, and one
// met in both the text and the file, are raised instead, never stored twice; a word that
// cannot be keyed is not stored.
TEST_F(Learning, ManyNewWordsAtOnceEnterOnceEachWithTheirCounts) {
    TempFolder folder;
    const auto path = folder.Path() / "mine.txt";
    WriteFile(path, "zqab zqab");
    std::string text = "caf\xc3\xa9";
    for (int i = 0; i < 150; ++i) {
        text += " zq" + TwoLetters(i);
    }
    LearningRun run(dictionary, {});
    run.LearnText(text + " zqzz zqzz");
    ASSERT_TRUE(run.OpenFile(path, nullptr));
    while (run.ReadFileStep()) {
    }
    dictionary.InsertWord("Zqbc", "9722", 6, 0);  // typed while the run went on
    const std::int64_t words = dictionary.WordCount();
    run.Finish();
    EXPECT_EQ(dictionary.WordCount(), words + 150);
    EXPECT_EQ(Priority(dictionary, "zqaa"), 1);
    EXPECT_EQ(Priority(dictionary, "zqab"), 3);
    EXPECT_EQ(Priority(dictionary, "zqbc"), 7);
    EXPECT_EQ(Priority(dictionary, "zqft"), 1);
    EXPECT_EQ(Priority(dictionary, "zqzz"), 2);
    EXPECT_EQ(Priority(dictionary, "caf\xc3\xa9"), -1);
}

// Pairs are learned where the word before can change the order: words that share their
// key with another (home/good, he/if, and gome, new, on good's key).
TEST(LearningPairs, AreLearnedInTheSameRunAndSentenceAndLineEndsBreakThem) {
    TempDictionary words{{{"he", 8}, {"if", 3}, {"the", 9}, {"good", 7}, {"home", 6}, {"cat", 2}}};
    Dictionary dictionary;
    words.OpenInto(dictionary);
    LearningRun run(dictionary, {});
    run.LearnText("the home. the good\nhome if, he The HOME cat home! the gome\r\nif");
    run.Finish();
    const struct {
        const char *previous, *word;
        std::int64_t count;
    } expected[] = {
        {"the", "home", 2},  {"the", "good", 1}, {"home", "if", 1},  {"if", "he", 1},
        {"cat", "home", 1},  {"the", "gome", 1}, {"home", "the", 0},  // "home." ends a sentence
        {"good", "home", 0},                                          // a line end
        {"gome", "if", 0},                                            // CR LF
        {"he", "the", 0},                                             // the shares no key
    };
    for (const auto& e : expected) {
        EXPECT_EQ(dictionary.PairCount(e.previous, e.word), e.count) << e.previous << " " << e.word;
    }
    EXPECT_EQ(dictionary.PairTotal(), 6);
}

// A long text meets pairs by the million; they are counted a round at a time and each
// round is merged into those before. Every count must come out as a plain count gives it.
TEST(LearningPairs, ManyRoundsOfPairsCountAsOne) {
    constexpr int kWords = 300;
    constexpr int kTokens = 3'000'000;
    std::vector<std::int64_t> expected(kWords * kWords);
    std::string text;
    std::uint32_t state = 12345;
    int previous = -1;
    for (int i = 0; i < kTokens; ++i) {
        state = state * 1664525U + 1013904223U;
        // Small numbers far more often than large ones, as words come in a text.
        const int word =
            static_cast<int>(((state >> 8) % kWords) * ((state >> 20) % kWords) / kWords);
        const bool ends = (state & 0x3F) == 0;
        text += "w" + std::to_string(word) + (ends ? ". " : " ");
        if (previous >= 0 && word % 5 != 0) {
            ++expected[previous * kWords + word];
        }
        previous = ends ? -1 : word;
    }
    WordCounts counts(" ",
                      [](const std::string& word) { return std::stoi(word.substr(1)) % 5 != 0; });
    for (std::size_t at = 0; at < text.size(); at += 100'003) {
        counts.Add(std::string_view(text).substr(at, 100'003));
    }
    counts.Finish();
    std::vector<std::int64_t> got(kWords * kWords);
    const auto& words = counts.Words();
    for (const WordCounts::Pair& pair : counts.Pairs()) {
        const int a = std::stoi(words[pair.previous].word.substr(1));
        const int b = std::stoi(words[pair.next].word.substr(1));
        got[a * kWords + b] += pair.count;
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(counts.Pairs().size(),
              static_cast<std::size_t>(std::count_if(expected.begin(), expected.end(),
                                                     [](std::int64_t n) { return n > 0; })));
    EXPECT_TRUE(std::is_sorted(
        counts.Pairs().begin(), counts.Pairs().end(), [](const auto& x, const auto& y) {
            return std::pair(x.previous, x.next) < std::pair(y.previous, y.next);
        }));
}

TEST_F(Learning, StartingANewDatabaseZeroesEveryPriorityFirst) {
    {
        LearningRun run(dictionary, {});
        run.ClearPriorities();
        run.LearnText("cat");
        run.Finish();
    }
    EXPECT_EQ(Priority(dictionary, "the"), 0);
    EXPECT_EQ(Priority(dictionary, "cat"), 1);
}

TEST_F(Learning, FileLinesEndAtCrLfCrOrLfAndTheLastWordCounts) {
    TempFolder folder;
    const auto path = folder.Path() / "mine.txt";
    WriteFile(path, "the cat\r\nthe\rcat\ndog");
    LearningRun run(dictionary, {});
    std::string error;
    ASSERT_TRUE(run.OpenFile(path, &error)) << error;
    while (run.ReadFileStep()) {
    }
    run.Finish();
    EXPECT_EQ(Priority(dictionary, "the"), 7);
    EXPECT_EQ(Priority(dictionary, "cat"), 4);
    EXPECT_EQ(Priority(dictionary, "dog"), 1);
}

TEST_F(Learning, BinaryAndInvalidUtf8FilesAreLearnedWithoutHarm) {
    TempFolder folder;
    const auto path = folder.Path() / "noise.bin";
    std::string noise;
    for (int i = 0; i < 200000; ++i) {
        noise += static_cast<char>((i * 7919) % 256);
    }
    WriteFile(path, noise + " cat");
    LearningRun run(dictionary, {});
    ASSERT_TRUE(run.OpenFile(path, nullptr));
    run.Finish();
    EXPECT_EQ(Priority(dictionary, "cat"), 3);
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
}

TEST_F(Learning, FileThatCannotBeOpenedIsNamedAndTheBoxIsStillLearned) {
    TempFolder folder;
    LearningRun run(dictionary, {});
    run.LearnText("cat");
    std::string error;
    EXPECT_FALSE(run.OpenFile(folder.Path() / "missing.txt", &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_FALSE(run.OpenFile(folder.Path(), &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    run.Finish();
    EXPECT_EQ(Priority(dictionary, "cat"), 3);
}

TEST_F(Learning, RunCutShortLeavesTheDictionaryAsItWas) {
    {
        LearningRun run(dictionary, {});
        run.ClearPriorities();
        run.LearnText("cat cat zorb");
        run.WriteStep();
        // Destroyed without Finish: the run is rolled back.
    }
    EXPECT_EQ(Priority(dictionary, "the"), 5);
    EXPECT_EQ(Priority(dictionary, "cat"), 2);
    EXPECT_FALSE(dictionary.FindWord("zorb"));
}

// A process killed in the middle of a run (its words half written) leaves a sound
// dictionary with nothing of the run in it.
TEST_F(Learning, KilledMidRunLeavesNothingHalfLearned) {
#ifdef _WIN32
    GTEST_SKIP() << "the run is killed in a forked process, and Windows has no fork";
#else
    dictionary.closeDictionary();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Dictionary d;
        d.openDictionary(words.File());
        LearningRun run(d, {});
        run.ClearPriorities();
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            text += "w" + std::to_string(i) + "x cat ";
        }
        run.LearnText(text);
        run.WriteStep();
        run.WriteStep();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    words.OpenInto(dictionary);
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
    EXPECT_EQ(Priority(dictionary, "the"), 5);
    EXPECT_EQ(Priority(dictionary, "cat"), 2);
    EXPECT_EQ(dictionary.WordCount(), 4);
#endif
}

TEST(LearningClosed, DictionaryNotOpenStopsTheRunWithASentence) {
    Dictionary closed;
    try {
        LearningRun run(closed, {});
        FAIL() << "a run on a closed dictionary must not start";
    } catch (const DictionaryError& e) {
        EXPECT_NE(std::string(e.what()).find("not open"), std::string::npos);
    }
}

}  // namespace
}  // namespace nq
