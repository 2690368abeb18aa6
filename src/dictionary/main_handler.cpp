#include "dictionary/main_handler.h"

#include <algorithm>

#include "dictionary/dictionary_error.h"
#include "keys/ascii_case.h"
#include "keys/keypad_tables.h"
#include "keys/utf8_steps.h"
#include "keys/word_text.h"

namespace nq {

namespace {

constexpr int kCodePunctuation = 0;
constexpr int kCodeDef = 2;   // the key of d, e, f
constexpr int kCodePqrs = 6;  // the key of p, q, r, s
constexpr int kPunctuationDigit = 7;

// The letters typed so far: the text before its first completion mark.
std::string TypedPart(const std::string& text) {
    return text.substr(0, text.find(kCompletionMark));
}

// Marks that end a sentence: the next word follows none.
constexpr std::string_view kSentenceMarks = ".!?";

}  // namespace

MainHandler::MainHandler(Dictionary& dictionary, const TypeModeQuery& modes, KeypadView& view,
                         const Settings& settings)
    : dictionary(dictionary), modes(modes), view(view), settings(settings), iterator(dictionary) {}

void MainHandler::InitPrediction() {
    ForgetPrevious();
    iterator.newword();
    currentWord.clear();
    lastWord.clear();
    if (resetListener) {
        resetListener();
    }
}

void MainHandler::ResetPrediction() {
    // The texts go too: a made-up letter or a walk must never bring back the
    // letters of a word that is no longer under way. Nor is the word before it known.
    ForgetPrevious();
    iterator.newword();
    currentWord.clear();
    lastWord.clear();
    if (resetListener) {
        resetListener();
    }
}

std::string MainHandler::PredictKey(int code, bool changedWindow) {
    if (changedWindow) {
        // Typing moved to another window: the word there starts afresh.
        ResetPrediction();
    }
    SyncPrevious();
    if (code != kCodeDelete) {
        deletedBackOverWord = false;
    }
    const bool exact = modes.GetTypeMode() != kSingleTapPlus;
    const int typed = iterator.deepnessLevel;

    if (code == kCodeNext) {
        if (typed > 0) {
            // The candidates run in a circle: after the last one the best comes again.
            if (!iterator.MoveNext(exact)) {
                iterator.StartOver();
            }
            // A made-up word has no candidates: it stays as shown.
            if (std::string next = iterator.Current(exact); !next.empty()) {
                currentWord = std::move(next);
            }
        }
    } else if (code == kCodePrevious) {
        if (typed > 0 && iterator.MoveBack()) {
            currentWord = iterator.Last();
        }
    } else if (code == kCodeDelete) {
        const bool completionShown = currentWord.find(kCompletionMark) != std::string::npos;
        // Nothing of the word under way stays (a completion's typed letters do): a word
        // resumed next is one already in the text.
        deletedBackOverWord = typed == 0 || MarksUnderWay() || (typed == 1 && !completionShown);
        iterator.prevLevel();
        lastWord = completionShown ? TypedPart(currentWord) : std::string();
        // What the target shows now: the typed letters without the completion, or
        // without their last letter. A made-up letter typed next builds on it.
        if (completionShown) {
            currentWord = lastWord;
        } else {
            DropLastChar(currentWord);
        }
    } else if (code == kCodeSpace) {
        Accept();
    } else if (code >= 1 && code <= 8) {
        Letter(code, exact);
    } else if (code == kCodePunctuation) {
        Punctuation(exact);
    }
    // After a delete the typed letters stand as they are: a completion's letters
    // until the word is resumed, the rest of the word otherwise.
    if (code != kCodeDelete) {
        currentWord = Format(std::move(currentWord));
    }
    return currentWord;
}

void MainHandler::TakeShownWord() {
    const std::string word = WithoutMarks(currentWord);
    const bool marks = MarksUnderWay();
    const bool pair = !marks && !word.empty() && UseWordBefore() && !previous.empty();
    try {
        // One write; kept for later while another run holds the file.
        dictionary.WriteOrKeep([&] {
            iterator.addPriority(word);
            if (pair) {
                dictionary.AddPair(previous, word);
            }
        });
    } catch (const DictionaryError& e) {
        // Learning the choice is a bonus; the word is taken all the same. A read-only
        // dictionary was announced when it opened.
        if (!dictionary.IsReadOnly()) {
            view.ShowInfo(e.what(), false);
        }
    }
    if (marks) {
        MarksEnded();
    } else if (!word.empty()) {  // Space or Enter alone: the word before stays
        beforePrevious = previous;
        previous = Lower(word);
        SyncPrevious();
    }
}

void MainHandler::ForgetPrevious() {
    previous.clear();
    beforePrevious.clear();
    iterator.SetPreviousWord({});
}

void MainHandler::SyncPrevious() {
    iterator.SetPreviousWord(UseWordBefore() ? previous : std::string());
    iterator.SetRanking(UseWordBefore(), modes.GetTypeMode() == kSingleTapPlus);
}

bool MainHandler::MarksUnderWay() const {
    return iterator.deepnessLevel > 0 && !iterator.levelString.empty() &&
           iterator.levelString.front() == '0' + kPunctuationDigit;
}

void MainHandler::MarksEnded() {
    if (WithoutMarks(currentWord).find_first_of(kSentenceMarks) != std::string::npos) {
        ForgetPrevious();
    }
}

void MainHandler::LineEnded() {
    ForgetPrevious();
}

void MainHandler::ReadBeforeCaret(const std::string& text) {
    // The last piece of the text; marks after it are looked at, marks before it dropped.
    const std::string trimmed = TrimSpaces(text);
    const auto start = trimmed.find_last_of(" \t\r\n");
    std::string word = trimmed.substr(start == std::string::npos ? 0 : start + 1);
    const auto end = word.find_last_not_of(std::string(punctuationCycle));
    if (word.empty() || end == std::string::npos ||
        word.find_first_of(kSentenceMarks, end + 1) != std::string::npos) {
        ForgetPrevious();
        return;
    }
    word.resize(end + 1);
    const auto begin = word.find_first_not_of(std::string(punctuationCycle));
    beforePrevious.clear();
    previous = Lower(word.substr(begin));
    SyncPrevious();
}

void MainHandler::Accept() {
    TakeShownWord();
    iterator.newword();
    lastWord = currentWord;
    currentWord.clear();
}

void MainHandler::Letter(int code, bool exact) {
    if (MarksUnderWay()) {
        // A letter after marks starts a new word.
        MarksEnded();
    }
    iterator.nextLevel(CodeDigit(code));
    if (iterator.MoveNext(false)) {
        currentWord = iterator.Current(exact);
        return;
    }
    // No word of the dictionary fits: make one up by rule.
    char added = '?';
    if (code == kCodeDef) {
        added = 'e';
    } else if (code == kCodePqrs) {
        added = 's';
    } else {
        view.ShowInfo(kNoMatch, false);
    }
    currentWord = TypedPart(currentWord) + added;
}

void MainHandler::Punctuation(bool exact) {
    TakeShownWord();
    iterator.newword();
    iterator.nextLevel(kPunctuationDigit);
    if (iterator.MoveNext(exact)) {
        currentWord = iterator.Current(exact);
    } else {
        iterator.prevLevel();
    }
}

std::string MainHandler::Format(std::string word) const {
    // A text shown again unchanged (previous at the first candidate) already holds its
    // mark; it gets one mark, not a second.
    word = WithoutMarks(std::move(word));
    const auto typed = static_cast<std::size_t>(iterator.deepnessLevel);
    if (word.size() <= typed) {
        return word;
    }
    if (modes.GetTypeMode() == kSingleTapPlus) {
        word.insert(typed, 1, kCompletionMark);
        return word;
    }
    // SingleTap shows a longer candidate only as far as typed.
    word.resize(typed);
    return word;
}

MainHandler::Candidates MainHandler::CandidatesAround(std::size_t ahead) {
    Candidates around;
    // A run of marks (pad 7) is no word: its candidates are punctuation.
    if (iterator.deepnessLevel <= 0 || !iterator.HasLevel() || currentWord.empty() ||
        iterator.levelString.front() == '0' + kPunctuationDigit) {
        return around;
    }
    const bool exact = modes.GetTypeMode() != kSingleTapPlus;
    around.shown = WithoutMarks(currentWord);
    const auto& offered = iterator.lastMatchedWord.Entries();
    // The earlier ones count while the text shows the candidate offered last; after a
    // delete it shows the typed letters, and pad * starts the walk afresh.
    if (!offered.empty() && WithoutMarks(Format(offered.back().first)) == around.shown) {
        for (std::size_t i = 0; i + 1 < offered.size(); ++i) {
            around.earlier.push_back(WithoutMarks(Format(offered[i].first)));
        }
    }
    if (exact) {
        if (auto words = iterator.ExactWordsAhead(ahead)) {
            for (std::string& word : *words) {
                around.next.push_back(WithoutMarks(Format(std::move(word))));
            }
            return around;
        }
    }
    // The walk ahead moves the iterator as pad * does (the level's rows read on the way
    // stay read, as they would), then puts its place back, failure or not.
    struct Restore {
        FTiterator& walk;
        const std::int64_t index;
        const OrderedWordMap offered;
        ~Restore() {
            walk.currentIndex = index;
            walk.lastMatchedWord = offered;
        }
    } restore{iterator, iterator.currentIndex, iterator.lastMatchedWord};
    for (std::size_t i = 0; i < ahead; ++i) {
        if (!iterator.HasNext(exact)) {
            iterator.StartOver();
        }
        std::string next = iterator.Current(exact);
        if (next.empty()) {
            break;  // a made-up word: pad * leaves it as it is
        }
        around.next.push_back(WithoutMarks(Format(std::move(next))));
    }
    return around;
}

void MainHandler::ResumeWord(const std::string& text) {
    // Back into the word accepted last: the word before it is the one before again.
    if (deletedBackOverWord && !previous.empty() && Lower(TrimSpaces(text)) == previous) {
        previous = beforePrevious;
        beforePrevious.clear();
    } else if (deletedBackOverWord) {
        ForgetPrevious();
    }
    deletedBackOverWord = false;
    SyncPrevious();
    iterator.newword();
    currentWord.clear();
    // One digit per letter, capitals too: a mark inside a word would start a new
    // word in the iterator, and digits have no key.
    for (char c : Lower(text)) {
        if (IsLower(c)) {
            iterator.nextLevel(LetterDigit(c));
        }
    }
    iterator.MoveTo(text);
    currentWord = text;
}

}  // namespace nq
