// The undo of the last learning run: the dictionary comes back exactly as it was before
// the run (priorities, added words, pairs), what typing did since stays on top, and only
// the last finished run can be undone.
#include "dictionary/learning_undo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "dictionary/dictionary_error.h"
#include "learning/learning_run.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;

// Every row (word, priority, factory priority, blocked) and every pair.
struct State {
    // The tuple holds priority, factory priority and blocked. Row ids are left out, so states
    // compare by content and not by where a row is stored.
    std::map<std::string, std::tuple<std::int64_t, std::int64_t, bool>> words;
    std::map<std::pair<std::string, std::string>, std::int64_t> pairs;
    bool operator==(const State&) const = default;
};

State Read(Dictionary& dictionary) {
    State state;
    std::vector<std::int64_t> rows;
    // Row ids are collected first and the entries read afterwards, so no entry is read while the
    // scan is still running.
    dictionary.ForEachKey(
        [&](std::int64_t rowid, std::string_view, std::string_view) { rows.push_back(rowid); });
    for (const std::int64_t row : rows) {
        const auto entry = dictionary.ReadEntry(row);
        state.words[entry->word] = {entry->priority, entry->defaultPri, entry->blocked};
    }
    dictionary.ForEachPair(
        [&](const std::string& previous, const std::string& word, std::int64_t count) {
            state.pairs[{previous, word}] = count;
        });
    return state;
}

class LearningUndoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        words.OpenInto(dictionary);
        // Learned before: a pair and a raised word that a new database forgets.
        dictionary.AddPair("the", "home", 3);
        dictionary.RaiseWordPriority("good", 4);
    }
    // Clearing has to come before the text, or it would wipe what was just learned. The run is
    // finished before its summary is taken and is gone when this returns, so a later undo can't
    // depend on it.
    LearningUndo::Summary Learn(const std::string& text, bool newDatabase = false) {
        LearningRun run(dictionary, {});
        if (newDatabase) {
            run.ClearPriorities();
        }
        run.LearnText(text);
        run.Finish();
        return run.Learned();
    }

    TempDictionary words{{{"he", 8}, {"if", 3}, {"the", 9}, {"good", 7}, {"home", 6}, {"gone", 5}}};
    Dictionary dictionary;
};

TEST_F(LearningUndoTest, GivesTheDictionaryBackExactly) {
    // The second round starts from what the first undo restored, and so also shows that learning
    // and undoing work again after an undo.
    for (const bool newDatabase : {false, true}) {
        const State before = Read(dictionary);
        const LearningUndo::Summary learned =
            Learn("the home the good zorb zorb gone home\nqwerty", newDatabase);
        EXPECT_NE(Read(dictionary), before);
        EXPECT_EQ(learned.removed, 2) << "zorb and qwerty are new";
        // A fresh LearningUndo is made for each call, so what can be undone has to be found
        // through the dictionary and not in the object.
        EXPECT_TRUE(LearningUndo(dictionary).Available());

        const LearningUndo::Summary undone = LearningUndo(dictionary).Undo();
        EXPECT_EQ(Read(dictionary), before) << "new database: " << newDatabase;
        EXPECT_EQ(undone.removed, 2);
        EXPECT_EQ(undone.priorities, learned.priorities);
        EXPECT_FALSE(LearningUndo(dictionary).Available());
        // One undo uses up the record; a second one throws instead of going back a further run.
        EXPECT_THROW(LearningUndo(dictionary).Undo(), DictionaryError);
    }
}

TEST_F(LearningUndoTest, KeepsWhatTypingDidSinceAndUndoesOnlyTheLastRun) {
    Learn("the the");
    const State afterFirst = Read(dictionary);
    Learn("the home zorb");
    dictionary.RaiseWordPriority("the", 1);  // typed since
    dictionary.AddPair("the", "home", 1);
    LearningUndo(dictionary).Undo();
    State expected = afterFirst;
    // The undo has to take off what the run added, not write back an old value: if the run raised
    // the by n, the count goes from p + n + 1 to p + 1, and the typed 1 survives.
    std::get<0>(expected.words["the"]) += 1;
    expected.pairs[{"the", "home"}] += 1;
    EXPECT_EQ(Read(dictionary), expected);
}

TEST_F(LearningUndoTest, ARunCutShortKeepsTheUndoOfTheRunBefore) {
    const State before = Read(dictionary);
    Learn("zorb the");
    {
        LearningRun run(dictionary, {});
        run.LearnText("gone gone qwerty");
        // Makes the run write before it is abandoned, so the rollback has something to take back.
        run.WriteStep();
    }  // never finished: rolled back
    // Takes back the finished run, zorb the, which is why the state from before both runs is
    // expected.
    LearningUndo(dictionary).Undo();
    EXPECT_EQ(Read(dictionary), before);
}

TEST(LearningUndoSentence, CountsEachPart) {
    // The three counts cover the thousands separator, the singular for 1 and the plural for 0.
    EXPECT_EQ(LearningUndo::Sentence({1204, 1, 0}),
              "The last learning run was undone: 1,204 words given back their priority, 1 word "
              "it added removed, 0 word pairs given back.");
}

}  // namespace
}  // namespace nq
