// The user's words: blocking (a blocked word is never offered, and resetting or learning
// leaves it blocked), forgetting, restoring, adding and searching, and a file of the
// first version brought up to date when it opens.
#include "dictionary/user_words.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "dictionary/word_state.h"
#include "learning/learning_run.h"
#include "platform/path_text.h"
#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

// The number is the word's factory priority. he and if share the key 49, and good, home and gone
// share 4669, so within those groups the priority decides which word comes first.
const test::TempDictionary::Words kWords = {
    {"he", 8}, {"if", 3}, {"hello", 10}, {"good", 7}, {"home", 6}, {"gone", 5}, {".", 42},
};

class UserWordsTest : public testing::Test {
  protected:
    void SetUp() override {
        words.OpenInto(sim.parts.dictionary);
        sim.parts.prediction.InitPrediction();
    }

    // A reference to the dictionary inside the core, so a change made here is the one that typing
    // sees next.
    Dictionary& Dict() { return sim.parts.dictionary; }
    // Dereferences the lookup unchecked: the word must be in the dictionary.
    std::int64_t Row(const std::string& word) { return Dict().FindWord(word)->rowid; }
    FoundWord Entry(const std::string& word) { return *Dict().FindWord(word); }
    // What SingleTap shows after the digits of a word, then a fresh field.
    std::string Typed(const std::string& digits) {
        // The character '4' becomes Numpad0 + 4. The run after each press lets simulated time pass
        // before the next one.
        for (char d : digits) {
            sim.Press(vk::Numpad0 + (d - '0'));
            sim.Run(150);
        }
        // Read before the closing press, so the result is what was offered for the digits and not
        // what accepting makes of it.
        std::string shown = sim.desktop.Field().Text();
        sim.Press(vk::Numpad0);  // accept and end the word
        sim.Run(300);
        sim.desktop.Field().Set("");
        return shown;
    }
    // Asks the dictionary directly, without prediction or key presses, and keeps the order in
    // which the rows come back.
    std::vector<std::string> Level(const std::string& digits) {
        std::vector<std::string> found;
        for (const auto& row : Dict().SelectLevel(digits, 0)) {
            found.push_back(row.word);
        }
        return found;
    }

    // Declaration order matters: the core uses the file and user holds a reference into the core,
    // so they are built in this order and destroyed in reverse.
    test::TempDictionary words{kWords};
    test::SimCore sim{kSingleTap};
    int changes = 0;
    // The callback counts the reported changes and resets prediction, so that the next Typed works
    // from the changed dictionary.
    UserWords user{sim.parts.dictionary, [this] {
                       ++changes;
                       sim.parts.prediction.ResetPrediction();
                   }};
};

// The same digits are typed before the block, during it and after it; he (8) outranks if (3) on
// 49, so if can appear there only while he is held back.
TEST_F(UserWordsTest, ABlockedWordIsNeverOfferedAndStaysBlockedThroughResetAndLearning) {
    EXPECT_EQ(Typed("49"), "he");
    EXPECT_EQ(user.Block(Row("he")), "'he' is blocked: it is never offered.");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Typed("49"), "if");
    // Priority order 10, 7, 6, 5, 3. With its 8, he would stand second if the block did not remove
    // it.
    EXPECT_EQ(Level("4"), (std::vector<std::string>{"hello", "good", "home", "gone", "if"}));
    EXPECT_TRUE(Dict().SelectExactKey("49").size() == 1);

    Dict().RestoreDefaultPriorities();
    // Clearing sets priorities to 0, so the lead that he shows at the end comes from the learned
    // text and not from its old 8.
    Dict().ClearPriorities();
    LearningRun learn(Dict(), [] {});
    learn.LearnText("he he he he he he he he he he he he he");
    learn.Finish();
    // Checked on the entry as well as by typing: learning a blocked word many times must not clear
    // its flag.
    EXPECT_TRUE(Entry("he").blocked);
    EXPECT_EQ(Typed("49"), "if");

    EXPECT_EQ(user.Unblock(Row("he")), "'he' is offered again.");
    EXPECT_EQ(Typed("49"), "he");  // learned 13 times over if's none
}

// ActionsFor is called with rows written by hand, so the choice of actions is tested without
// touching the dictionary.
TEST_F(UserWordsTest, ActionsFollowWhatTheWordIs) {
    struct Case {
        // In order: row id, text, key, priority, factory priority, blocked. A factory priority of
        // 0 marks a word the user added.
        FoundWord word;
        bool writable, canBlock;
        // In order: forget, restore, block, unblock. Row 3 has priority 9 against a factory 8, so
        // it may be restored or blocked. Row 5 is the same word blocked where blocking is
        // unavailable, and just restore remains. Row 6 is not writable, so nothing is allowed.
        UserWords::Allowed want;
    } cases[] = {
        {{1, "zork", "3615", 1, 0, false}, true, true, {true, false, false, false}},
        {{2, "he", "49", 8, 8, false}, true, true, {false, false, true, false}},
        {{3, "he", "49", 9, 8, false}, true, true, {false, true, true, false}},
        {{4, "he", "49", 8, 8, true}, true, true, {false, false, false, true}},
        {{5, "he", "49", 9, 8, true}, true, false, {false, true, false, false}},
        {{6, "zork", "3615", 1, 0, false}, false, true, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        const auto got = UserWords::ActionsFor(c.word, c.writable, c.canBlock);
        // The row ids run from 1 to 6, so a failure message names the case.
        EXPECT_EQ(got.forget, c.want.forget) << c.word.rowid;
        EXPECT_EQ(got.restore, c.want.restore) << c.word.rowid;
        EXPECT_EQ(got.block, c.want.block) << c.word.rowid;
        EXPECT_EQ(got.unblock, c.want.unblock) << c.word.rowid;
    }
}

TEST_F(UserWordsTest, ForgetRestoreAndAddChangeTheDictionaryAtOnce) {
    // The spaces around the word are dropped, while its capital is kept.
    const auto added = user.Add(" Zork ");
    EXPECT_EQ(added.message, "'Zork' was added.");
    ASSERT_TRUE(added.rowid);
    EXPECT_EQ(StateOf(Entry("zork")), WordState::kAdded);
    EXPECT_EQ(Typed("3615"), "Zork");
    // Letter case does not make a new word, and the message quotes the stored spelling, not the
    // one typed now.
    EXPECT_EQ(user.Add("ZORK").message, "'Zork' already exists.");
    EXPECT_EQ(user.Add("caf\xC3\xA9").message,
              "Word must be with only letters (a-z;A-Z) and without spaces.");
    // A lone comma counts as no word at all, unlike the accented word above, which is refused with
    // a reason.
    EXPECT_EQ(user.Add(",").message, "Type the word to add.");

    // A factory word cannot be forgotten, only an added one.
    EXPECT_EQ(user.Forget(Row("he")), "'he' does not allow that.");
    EXPECT_EQ(user.Forget(*added.rowid), "'Zork' was forgotten.");
    EXPECT_FALSE(Dict().FindWord("zork"));
    // The row id is stale by now. A second forget must answer with a sentence and not fail, as a
    // caller may still hold the id of a removed word.
    EXPECT_EQ(user.Forget(*added.rowid), "The word is no longer in the dictionary.");

    // 7 + 5 gives 12, which differs from the factory 7 and makes the word changed. Restoring
    // brings back 7, and with it the factory state.
    Dict().RaiseWordPriority("good", 5);
    EXPECT_EQ(StateOf(Entry("good")), WordState::kChanged);
    EXPECT_EQ(user.Restore(Row("good")), "'good' has its factory priority again.");
    EXPECT_EQ(Entry("good").priority, 7);
    EXPECT_EQ(StateOf(Entry("good")), WordState::kFactory);
}

TEST_F(UserWordsTest, SearchFindsTextOrKeysWithinAFilterInWordOrder) {
    // One word of each kind is prepared: Holmes added, gone raised from 5 to 7, if blocked. The
    // filters below can then be told apart.
    user.Add("Holmes");
    Dict().RaiseWordPriority("gone", 2);
    user.Block(Row("if"));
    auto words = [&](std::string_view text, WordFilter filter) {
        std::vector<std::string> found;
        // The search yields row ids; the text of each is read separately, in the order found.
        for (auto rowid : Dict().SearchWords(text, filter)) {
            found.push_back(Dict().ReadEntry(rowid)->word);
        }
        return found;
    };
    using V = std::vector<std::string>;
    // The order ignores letter case: Holmes falls between hello and home.
    EXPECT_EQ(words("", WordFilter::kAll),
              (V{".", "gone", "good", "he", "hello", "Holmes", "home", "if"}));
    EXPECT_EQ(words("HO", WordFilter::kAll), (V{"Holmes", "home"}));
    // Digits are matched against the key: gone, good and home have 4669 and Holmes starts with
    // 4656, while hello has 49556 and stays out.
    EXPECT_EQ(words("46", WordFilter::kAll), (V{"gone", "good", "Holmes", "home"}));
    // The user's words are the added, changed and blocked ones together, which the next three
    // searches return one by one.
    EXPECT_EQ(words("", WordFilter::kYours), (V{"gone", "Holmes", "if"}));
    EXPECT_EQ(words("", WordFilter::kAdded), (V{"Holmes"}));
    EXPECT_EQ(words("", WordFilter::kChanged), (V{"gone"}));
    EXPECT_EQ(words("", WordFilter::kBlocked), (V{"if"}));
    EXPECT_EQ(words("%", WordFilter::kAll), V{});  // no pattern: the text as it is
}

// A file of the first version: no `blocked` column, order indexes over every row.
void MakeFirstVersionFile(const std::filesystem::path& file) {
    // Written with plain SQLite, because opening the file through Dictionary would bring it up to
    // date. Zork has factory priority 0, so the file also holds an added word.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PathText(file).c_str(), &db), SQLITE_OK);
    const char* sql =
        "PRAGMA user_version = 1;"
        "CREATE TABLE words(word TEXT NOT NULL, key TEXT NOT NULL, priority INTEGER NOT NULL "
        "DEFAULT 1, default_pri INTEGER NOT NULL DEFAULT 0);"
        "CREATE UNIQUE INDEX words_word ON words(word COLLATE NOCASE);"
        "CREATE INDEX words_key ON words(key, priority, word);"
        "CREATE INDEX words_level3 ON words(substr(key, 1, 3), priority DESC);"
        "INSERT INTO words VALUES('hello', '49556', 10, 10), ('help', '49551', 5, 5), "
        "('Zork', '3615', 3, 0);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the test opens the file, so no second connection is left on it.
    sqlite3_close(db);
}

TEST(DictionaryMigration, AFirstVersionFileIsReadableAndBroughtUpToDateInPlace) {
    test::TempFolder folder;
    const auto file = folder.Path() / "dic.dat";
    MakeFirstVersionFile(file);

    Dictionary readOnly;
    // Read-only comes first, while the file still has its old layout; the read-write opening below
    // changes it for good.
    readOnly.openDictionary(file, Dictionary::Access::kReadOnly);
    EXPECT_FALSE(readOnly.CanBlock());
    // hello (49556) and help (49551) both start with 495. The level must work without the blocked
    // column, and a missing column reads as not blocked.
    EXPECT_EQ(readOnly.SelectLevel("495", 0).size(), 2u);
    EXPECT_FALSE(readOnly.FindWord("hello")->blocked);
    readOnly.closeDictionary();

    Dictionary dictionary;
    // Opening with the default access is what upgrades the file; no separate call is needed.
    dictionary.openDictionary(file);
    EXPECT_TRUE(dictionary.CanBlock());
    EXPECT_EQ(dictionary.WordCount(), 3);
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
    // Blocking works on the upgraded file at once: the level that had two rows keeps hello alone.
    dictionary.SetBlocked(dictionary.FindWord("help")->rowid, true);
    const auto level = dictionary.SelectLevel("495", 0);
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].word, "hello");
    EXPECT_EQ(dictionary.FindWord("zork")->priority, 3);
    dictionary.closeDictionary();

    // Looked at through SQLite itself after closing, to prove that the new version number is in
    // the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PathText(file).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The file goes from version 1 to 3 in one opening, gaining blocking and word pairs on the
    // way.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
}  // namespace nq
