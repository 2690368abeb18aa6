#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_transaction.h"
#include "dictionary/learning_undo.h"
#include "learning/known_words.h"
#include "learning/word_counts.h"

namespace nq {

// One run of learning word priorities from the user's text: each occurrence of a
// word raises its priority by 1, and a new word that can be keyed enters with the
// number of its occurrences. Word pairs (a word and the word after it) are learned in
// the same run, for the words that share their key with another word: only there can
// the word before change which candidate comes first. In a large text a pair met once
// tells little and costs a write, so from kFewTokens tokens on only pairs met at least
// twice are kept. The words are counted in memory and written once per
// distinct word, all in one transaction: a run that fails or is cut short (even by a
// crash) leaves the dictionary as it was. Work comes in steps, so that the caller can
// keep its window alive between them.
class LearningRun {
  public:
    // How much a file read step takes at most.
    static constexpr std::size_t kBlockBytes = 1 << 20;
    // How many words a write step takes at most.
    static constexpr std::size_t kWordsPerStep = 4096;
    // From this many distinct words on, the dictionary's order indexes are built anew
    // after the writes instead of being kept in step with each one.
    static constexpr std::size_t kBulkWords = 2000;
    static constexpr std::int64_t kFewTokens = 1'000'000;

    // Throws DictionaryError, with a sentence for the user, when the dictionary is
    // not open or cannot be written; nothing is written then.
    LearningRun(Dictionary& dictionary, std::function<void()> resetPrediction);
    ~LearningRun();
    LearningRun(const LearningRun&) = delete;
    LearningRun& operator=(const LearningRun&) = delete;

    // "Start a new priorities database": every priority to 0 first.
    void ClearPriorities();

    // Text pasted by the user; its line breaks end tokens like spaces.
    void LearnText(std::string_view text);

    // Opens a file to learn; false, with a sentence naming the file in *error, when it
    // cannot be read.
    bool OpenFile(const std::filesystem::path& path, std::string* error);
    // Reads and counts the next block of the open file; false once it is done (a read
    // error ends the reading: what was read before is learned).
    bool ReadFileStep();
    std::uintmax_t FileSize() const { return fileSize; }
    std::uintmax_t FileRead() const { return fileRead; }

    // Writes the next words counted so far, then their pairs; false once all are written.
    bool WriteStep();
    // Words and pairs to write, and how many of them are written.
    std::size_t WordsToWrite() const { return pending.size() + pendingPairs.size(); }
    std::size_t WordsWritten() const { return written + pairsWritten; }
    // Tokens read so far (pieces between separators, empty ones included).
    std::int64_t Tokens() const { return tokens; }

    // Writes what is left, commits the run and forgets the word being predicted. The run
    // can be undone afterwards (LearningUndo).
    void Finish();
    // After Finish: the words whose priority changed, the words added and the pairs whose
    // count changed.
    const LearningUndo::Summary& Learned() const { return learned; }

  private:
    // The row of the word written, found by its text, 0 when it has none (it cannot be
    // keyed).
    std::int64_t Write(const WordCounts::Entry& entry);
    std::unique_ptr<WordCounts> MakeCounts();
    // Takes the words and pairs of finished counts.
    void Take(const WordCounts& counts);
    // Adds the entries `fresh` of `pending`, new to the dictionary when the run began.
    void WriteNew(const std::vector<std::size_t>& fresh);
    void WritePairs(std::size_t count);

    Dictionary& dictionary;
    std::function<void()> resetPrediction;
    std::unique_ptr<DictionaryTransaction> transaction;
    std::ifstream file;
    std::uintmax_t fileSize = 0;
    std::uintmax_t fileRead = 0;
    std::unique_ptr<WordCounts> fileCounts;
    std::vector<WordCounts::Entry> pending;
    std::vector<std::int64_t> rows;  // of the pending words, once written
    // The pending words (their row when known, their position) in the order written.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    bool ordered = false;
    std::vector<WordCounts::Pair> pendingPairs;  // entries are positions in `pending`
    std::vector<Dictionary::RowPair> rowPairs;   // the same by rows, once the words are written
    std::size_t written = 0;
    std::size_t pairsWritten = 0;
    bool pairsSorted = false;
    std::unique_ptr<KnownWords> known;  // the dictionary's words when the run began
    bool indexesDropped = false;
    std::int64_t tokens = 0;
    std::vector<char> block;
    LearningUndo::Summary learned;
};

}  // namespace nq
