#include "dictionary/ft_iterator.h"

#include <algorithm>
#include <unordered_set>

#include "dictionary/dictionary_error.h"
#include "keys/word_text.h"

namespace nq {

namespace {

// Levels 1 and 2 offer only keys at most this many digits longer than the typed ones.
constexpr int kBoundedLevels = 2;
constexpr int kExtraDigits = 2;
// How many of a level's rows, in priority order, ranking weighs (besides the words of
// exactly the typed digits and the followers of the word before).
constexpr std::int64_t kRankedRows = 16;

}  // namespace

FTiterator::FTiterator(Dictionary& dictionary) : dictionary(dictionary) {}

LevelResult& FTiterator::Level() {
    if (!levelResult) {
        throw DictionaryError("No word is being typed.");
    }
    return *levelResult;
}

void FTiterator::newword() {
    levelString.clear();
    lastMatchedWord.Clear();
    deepnessLevel = 0;
    currentIndex = 0;
    levelResult.reset();
    exactRowsFor.reset();
    followerTotalsFor.reset();
    dictionary.CloseResults();
}

void FTiterator::StartOver() {
    currentIndex = 0;
    lastMatchedWord.Clear();
}

void FTiterator::ReadLevel() {
    const int typed = static_cast<int>(levelString.size());
    levelQuery =
        LevelQuery{levelString, deepnessLevel <= kBoundedLevels ? typed + kExtraDigits : 0};
    levelResult.reset();
    exactRowsFor.reset();
    // Marks follow no word: their level keeps its order.
    const bool marks = !levelString.empty() && levelString.front() == '7';
    if (ranking && !marks && !levelString.empty()) {
        std::vector<std::int64_t> first;
        dictionary.ReadTogether([&] { first = RankedFirst(); });
        levelResult = dictionary.OpenRankedLevel(levelQuery.digits, levelQuery.maxKeyLength,
                                                 std::move(first));
        return;
    }
    levelResult = dictionary.OpenLevel(levelQuery.digits, levelQuery.maxKeyLength,
                                       marks ? std::string_view() : previousWord);
}

std::vector<std::int64_t> FTiterator::RankedFirst() {
    if (followerTotalsFor != previousWord) {
        const auto found = previousWord.empty() ? std::nullopt : dictionary.FindWord(previousWord);
        previousRow = found ? found->rowid : 0;
        followerTotals = dictionary.SelectFollowerTotals(previousRow);
        followerTotalsFor = previousWord;
    }
    // The level's best rows by priority and every word of exactly the typed digits: a
    // word that followed the word before is looked up among them, one pair each, rather
    // than walking every word that ever followed it (thousands after "the").
    std::vector<std::int64_t> rows;
    {
        auto level = dictionary.OpenLevel(levelQuery.digits, levelQuery.maxKeyLength);
        for (std::int64_t i = 0; i < kRankedRows && level->HasRow(i); ++i) {
            rows.push_back(level->RowId(i));
        }
    }
    for (const WordRow& row : dictionary.SelectExactKey(levelString)) {
        rows.push_back(row.rowid);
    }
    std::vector<CandidateStats> candidates;
    std::unordered_set<std::int64_t> seen;
    for (const std::int64_t rowid : rows) {
        if (!seen.insert(rowid).second) {
            continue;
        }
        if (auto stats = dictionary.ReadCandidateStats(rowid, previousRow)) {
            candidates.push_back(*stats);
        }
    }
    const RankingContext context{dictionary.SelectWordTotals(),
                                 previousRow == 0 ? FollowerTotals{} : followerTotals,
                                 static_cast<std::int64_t>(levelString.size()), rankCompletions};
    return RankCandidates(candidates, context);
}

void FTiterator::nextLevel(int key) {
    lastMatchedWord.Clear();
    if (!levelString.empty() && levelString.back() == '7' && key != 7) {
        newword();
    }
    ++deepnessLevel;
    levelString += std::to_string(key);
    ReadLevel();
    currentIndex = 0;
}

void FTiterator::prevLevel() {
    --deepnessLevel;
    if (deepnessLevel <= 0) {
        // The old level stays until the next digit or new word.
        currentIndex = 0;
        deepnessLevel = 0;
        levelString.clear();
        return;
    }
    levelString.pop_back();
    ReadLevel();
    currentIndex = 0;
    lastMatchedWord.Clear();
}

// Words exactly as long as typed have exactly the typed digits as their key (a key is
// never longer than its word), so a small query on that key finds them; the level is
// then read only as far as the first of them, not to its end.
const std::vector<WordRow>& FTiterator::ExactRows() {
    if (exactRowsFor != levelString) {
        exactRows.clear();
        for (auto& row : dictionary.SelectExactKey(levelString)) {
            if (row.word.size() == static_cast<std::size_t>(deepnessLevel)) {
                exactRows.push_back(std::move(row));
            }
        }
        // In level order: the rows the level put first (the words that followed the word
        // before) lead, in their order.
        if (levelResult && levelResult->FirstCount() > 0) {
            const std::int64_t first = levelResult->FirstCount();
            auto rank = [&](const WordRow& row) {
                const auto position = levelResult->KnownPosition(row.rowid);
                return position && *position < first ? *position : first;
            };
            std::stable_sort(exactRows.begin(), exactRows.end(),
                             [&](const WordRow& a, const WordRow& b) { return rank(a) < rank(b); });
        }
        exactRowsFor = levelString;
    }
    return exactRows;
}

std::optional<std::int64_t> FTiterator::NextExact() {
    LevelResult& level = Level();
    for (const WordRow& row : ExactRows()) {
        if (lastMatchedWord.Contains(row.word)) {
            continue;
        }
        const auto position = level.PositionOf(row.rowid);
        if (position && *position >= currentIndex && level.Row(*position).word == row.word) {
            return position;
        }
    }
    return std::nullopt;
}

bool FTiterator::HasNextExact() {
    LevelResult& level = Level();
    for (const WordRow& row : ExactRows()) {
        if (lastMatchedWord.Contains(row.word)) {
            continue;
        }
        // A row not read yet lies beyond every row read, so at or after currentIndex.
        const auto position = level.KnownPosition(row.rowid);
        if (position ? *position >= currentIndex : !level.IsComplete()) {
            return true;
        }
    }
    return false;
}

bool FTiterator::MoveNext(bool wholeWord) {
    const auto depth = static_cast<std::size_t>(deepnessLevel);
    LevelResult& level = Level();
    if (currentIndex < 0) {
        currentIndex = 0;
    }
    const std::int64_t saved = currentIndex;
    if (wholeWord) {
        if (HasNextExact()) {
            return true;
        }
        // The walk went to the end of the level.
        currentIndex = std::max(saved, level.Count());
        return false;
    }
    // Longer words count when their first typed-length letters were not offered yet. A
    // word exactly as long as typed and not offered counts so too, so this walk alone
    // answers for both.
    while (level.HasRow(currentIndex)) {
        const std::string& word = level.Row(currentIndex++).word;
        if (word.size() >= depth && !lastMatchedWord.Contains(word.substr(0, depth))) {
            currentIndex = saved;
            return true;
        }
    }
    return false;
}

std::string FTiterator::Current(bool exactSize) {
    const auto depth = static_cast<std::size_t>(deepnessLevel);
    LevelResult& level = Level();
    if (currentIndex < 0) {
        currentIndex = 0;
    }
    if (exactSize) {
        if (const auto position = NextExact()) {
            currentIndex = *position + 1;
            const std::string& word = level.Row(*position).word;
            lastMatchedWord.Add(word, *position);
            return word;
        }
    }
    while (level.HasRow(currentIndex)) {
        const std::string& word = level.Row(currentIndex++).word;
        if (word.size() >= depth && !lastMatchedWord.Contains(word)) {
            lastMatchedWord.Add(word, currentIndex - 1);
            return word;
        }
    }
    return {};
}

std::optional<std::vector<std::string>> FTiterator::ExactWordsAhead(std::size_t count) {
    const auto& offered = lastMatchedWord.Entries();
    if (offered.empty() || !levelResult) {
        return std::nullopt;
    }
    const std::vector<WordRow>& rows = ExactRows();
    const auto last = std::find_if(rows.begin(), rows.end(), [&](const WordRow& row) {
        return row.word == offered.back().first;
    });
    if (last == rows.end()) {
        return std::nullopt;
    }
    std::vector<std::string> ahead;
    // The rest of this round: what was offered and stepped back over comes again.
    for (auto row = last + 1; row != rows.end() && ahead.size() < count; ++row) {
        if (!lastMatchedWord.Contains(row->word)) {
            ahead.push_back(row->word);
        }
    }
    // The next round starts afresh at the first.
    for (auto row = rows.begin(); row != rows.end() && ahead.size() < count; ++row) {
        ahead.push_back(row->word);
    }
    return ahead;
}

std::string FTiterator::Last() {
    const auto& offered = lastMatchedWord.Entries();
    if (offered.size() < 2) {
        // Nothing to step back to: the current candidate stays.
        return offered.empty() ? std::string() : offered.back().first;
    }
    const auto previous = offered[offered.size() - 2];
    const std::string current = offered.back().first;
    currentIndex = previous.second + 1;
    lastMatchedWord.Remove(current);
    return previous.first;
}

void FTiterator::MoveTo(const std::string& w) {
    currentIndex = 0;
    if (!levelResult) {
        return;
    }
    lastMatchedWord.Clear();
    const std::string wanted = TrimSpaces(w);
    while (levelResult->HasRow(currentIndex)) {
        const std::string& word = levelResult->Row(currentIndex++).word;
        if (TrimSpaces(word) == wanted) {
            lastMatchedWord.Add(word, currentIndex - 1);
            return;
        }
    }
}

void FTiterator::addPriority(const std::string& curStr) {
    if (currentIndex <= 0 || !levelResult || !levelResult->HasRow(currentIndex - 1)) {
        return;
    }
    // A copy: writing reads the rest of the level first, which moves its rows.
    const WordRow candidate = levelResult->Row(currentIndex - 1);
    if (candidate.word != curStr) {
        return;
    }
    // By rowid, and only while the row still holds the word: a row added since the
    // level was read cannot shift the raise onto another word.
    dictionary.RaisePriority(candidate.rowid, candidate.word);
}

}  // namespace nq
