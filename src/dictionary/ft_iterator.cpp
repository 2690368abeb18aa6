#include "dictionary/ft_iterator.h"

#include "dictionary/dictionary_error.h"

namespace nq {

namespace {

// Levels 1 and 2 offer only keys at most this many digits longer than the typed ones.
constexpr int kBoundedLevels = 2;
constexpr int kExtraDigits = 2;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

FTiterator::FTiterator(Dictionary& dictionary) : dictionary(dictionary) {}

const std::vector<WordRow>& FTiterator::LevelRows() const {
    if (!levelResult) {
        throw DictionaryError("No word is being typed.");
    }
    return *levelResult;
}

std::int64_t FTiterator::RowCount() const {
    return static_cast<std::int64_t>(LevelRows().size());
}

const std::string& FTiterator::WordAt(std::int64_t row) const {
    return LevelRows()[static_cast<std::size_t>(row)].word;
}

void FTiterator::newword() {
    levelString.clear();
    lastMatchedWord.Clear();
    deepnessLevel = 0;
    currentIndex = 0;
    dictionary.CloseResults();
    levelResult.reset();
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
    levelResult = dictionary.SelectLevel(levelQuery.digits, levelQuery.maxKeyLength);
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

bool FTiterator::MoveNext(bool wholeWord) {
    const auto depth = static_cast<std::size_t>(deepnessLevel);
    if (currentIndex < 0) {
        currentIndex = 0;
    }
    const std::int64_t saved = currentIndex;
    const std::int64_t n = RowCount();
    while (currentIndex < n) {
        const std::string& word = WordAt(currentIndex++);
        if (word.size() == depth && !lastMatchedWord.Contains(word)) {
            currentIndex = saved;
            return true;
        }
    }
    if (wholeWord) {
        return false;
    }
    // Longer words count when their first typed-length letters were not offered yet.
    currentIndex = saved;
    while (currentIndex < RowCount()) {
        const std::string& word = WordAt(currentIndex++);
        if (word.size() >= depth && !lastMatchedWord.Contains(word.substr(0, depth))) {
            currentIndex = saved;
            return true;
        }
    }
    return false;
}

std::string FTiterator::Current(bool exactSize) {
    const auto depth = static_cast<std::size_t>(deepnessLevel);
    if (currentIndex < 0) {
        currentIndex = 0;
    }
    const std::int64_t saved = currentIndex;
    const std::int64_t n = RowCount();
    if (exactSize) {
        while (currentIndex < n) {
            const std::string& word = WordAt(currentIndex++);
            if (word.size() == depth && !lastMatchedWord.Contains(word)) {
                lastMatchedWord.Add(word, currentIndex - 1);
                return word;
            }
        }
        currentIndex = saved;
    }
    while (currentIndex < n) {
        const std::string& word = WordAt(currentIndex++);
        if (word.size() >= depth && !lastMatchedWord.Contains(word)) {
            lastMatchedWord.Add(word, currentIndex - 1);
            return word;
        }
    }
    return {};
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
    const std::string wanted = Trimmed(w);
    const std::int64_t n = RowCount();
    while (currentIndex < n) {
        const std::string& word = WordAt(currentIndex++);
        if (Trimmed(word) == wanted) {
            lastMatchedWord.Add(word, currentIndex - 1);
            return;
        }
    }
}

void FTiterator::addPriority(const std::string& curStr) {
    if (currentIndex <= 0 || !levelResult) {
        return;
    }
    const auto row = static_cast<std::size_t>(currentIndex - 1);
    if (row >= levelResult->size()) {
        return;
    }
    const WordRow& candidate = (*levelResult)[row];
    if (candidate.word != curStr) {
        return;
    }
    // By rowid, and only while the row still holds the word: a row added since the
    // level was read cannot shift the raise onto another word.
    dictionary.RaisePriority(candidate.rowid, candidate.word);
}

}  // namespace nq
