#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/level_result.h"
#include "dictionary/ordered_word_map.h"

namespace nq {

// Walks the candidate words for the digits typed so far in the current word. Each
// typed digit is a level: the level holds the words whose key begins with the typed
// digits, highest priority first, and the walk hands them out one by one, steps back,
// restarts, finds a given word and raises the priority of an accepted one.
// Failures of the store pass to the caller as DictionaryError.
class FTiterator {
  public:
    explicit FTiterator(Dictionary& dictionary);

    // Begins a new word: no digits, nothing offered, no level held.
    void newword();
    // Restarts the cycle of this level at its best candidate.
    void StartOver();
    // Priority + 1 of the candidate last offered, when its word is exactly `curStr`.
    void addPriority(const std::string& curStr);
    // Stands on the candidate whose word is `w` (spaces around either ignored) and
    // records it as offered.
    void MoveTo(const std::string& w);
    // Offers the next candidate and records it: with `exactSize`, words exactly as long
    // as the typed digits first; empty text when none is left.
    std::string Current(bool exactSize);
    // Steps back: the candidate offered before the latest, forgetting the latest.
    std::string Last();
    // Whether a further candidate exists (exactly as long as typed with `wholeWord`).
    bool MoveNext(bool wholeWord);
    // As MoveNext, without reading the level to its end when the answer is no: for a
    // look ahead that puts the walk back afterwards.
    bool HasNext(bool wholeWord) { return wholeWord ? HasNextExact() : MoveNext(false); }
    // SingleTap's walk ahead: the words exactly as long as typed that the next offers would
    // give, up to `count`, round to the first again, taken from those words alone (they
    // are in level order) rather than by reading the level as far as they stand. None
    // when the word offered last is not one of them.
    std::optional<std::vector<std::string>> ExactWordsAhead(std::size_t count);
    // Whether more than one candidate has been offered.
    bool MoveBack() const { return lastMatchedWord.Count() > 1; }
    // One digit (1-9) more. A digit other than 7 after a run of 7s begins a new word.
    void nextLevel(int key);
    // One digit less; at no digits no word is under way.
    void prevLevel();

    // The word before the one being typed (empty: not known). From the next level read
    // on, the words of exactly the typed digits that followed it come first.
    void SetPreviousWord(std::string word) { previousWord = std::move(word); }
    const std::string& PreviousWord() const { return previousWord; }
    // With `ranked`, from the next level read on the level's best rows come in the order
    // of how likely each is meant, given the word before (CandidateScore); with
    // `completions` words longer than typed compete with those of the typed length.
    // Without, the level keeps its order, the followers of the word before first.
    void SetRanking(bool ranked, bool completions) {
        ranking = ranked;
        rankCompletions = completions;
    }

    // Whether a level is held, and its number of rows.
    bool HasLevel() const { return levelResult != nullptr; }
    std::int64_t LevelCount() { return Level().Count(); }

    // Position, in the level, of the next row to examine. 64 bits: a level may hold
    // any number of rows.
    std::int64_t currentIndex = 0;
    // Digits typed in the current word; 0 when no word is under way.
    int deepnessLevel = 0;
    // The candidates offered at this level, in the order offered, with their rows.
    OrderedWordMap lastMatchedWord;
    // The typed digits of the current word.
    std::string levelString;

  private:
    // The statement of a level: the key prefix and the bound on the key's length
    // (0: none).
    struct LevelQuery {
        std::string digits;
        int maxKeyLength = 0;
    };

    void ReadLevel();
    // The ranked rows to put first in the level being read.
    std::vector<std::int64_t> RankedFirst();
    LevelResult& Level();
    // The words of the level exactly as long as typed, in level order.
    const std::vector<WordRow>& ExactRows();
    // The position of the first row at or after `currentIndex` whose word is exactly as
    // long as typed and not offered yet.
    std::optional<std::int64_t> NextExact();
    // Whether there is such a row.
    bool HasNextExact();

    Dictionary& dictionary;
    LevelQuery levelQuery;
    std::unique_ptr<LevelResult> levelResult;
    // The words of the level that are exactly as long as typed (their key is the typed
    // digits), in level order, and the digits they were read for.
    std::vector<WordRow> exactRows;
    std::optional<std::string> exactRowsFor;
    std::string previousWord;
    bool ranking = false;
    bool rankCompletions = false;
    // The row of the word before and its pair totals, and the word they were read for.
    std::int64_t previousRow = 0;
    FollowerTotals followerTotals;
    std::optional<std::string> followerTotalsFor;
};

}  // namespace nq
