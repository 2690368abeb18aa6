// SingleTap and SingleTap+ typing on the simulated desktop with a small dictionary:
// the field ("|" the caret, brackets the selection) after every key, and the
// dictionary afterwards.
#include "engines/single_tap.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using namespace vk;

// Several words share keys on purpose, and the number orders them. Pad 4, 9 spells he (8) and if
// (3); pad 4, 6, 6, 9 spells good (7), home (6) and gone (5). The marks fall from 42 to 39, so pad
// 7 offers the full stop first and star then the comma.
const test::TempDictionary::Words kWords = {
    {"hello", 10}, {"he", 8}, {"good", 7}, {"home", 6}, {"help", 5}, {"gone", 5},
    {"if", 3},     {".", 42}, {",", 41},   {"?", 40},   {"!", 39},
};

class SingleTap : public testing::Test {
  protected:
    // Builds a fresh core, then opens the dictionary, then prepares the prediction that works from
    // it. Calling it again within a test replaces the core, so field, clipboard and engine state
    // begin anew; text and pairs therefore have to be set after it.
    void Start(int mode, Settings settings = {}) {
        sim = std::make_unique<test::SimCore>(mode, settings);
        words.OpenInto(sim->parts.dictionary);
        sim->parts.prediction.InitPrediction();
    }
    // Lets 150 ms pass after every key, so the field is settled when the test looks at it.
    void Keys(const std::vector<int>& keys) {
        for (int k : keys) {
            sim->Press(k);
            sim->Run(150);
        }
    }
    std::string Field() { return sim->Field(); }
    // Gives -1 for a word that is not in the dictionary, which keeps it apart from any priority
    // expected here.
    std::int64_t Priority(const std::string& w) {
        const auto row = sim->parts.dictionary.FindWord(w);
        return row ? row->priority : -1;
    }

    // Declared before sim and so destroyed after it: the core that has the dictionary open goes
    // first.
    test::TempDictionary words{kWords};
    std::unique_ptr<test::SimCore> sim;
};

struct Step {
    int key;
    std::string field;
};

struct Scenario {
    const char* name;
    int mode;
    std::string before;
    std::vector<Step> steps;
};

// The fixture already derives from testing::Test. WithParamInterface adds the parameter alone,
// where TestWithParam would bring in a second Test base.
class SingleTapScenario : public SingleTap, public testing::WithParamInterface<Scenario> {};

TEST_P(SingleTapScenario, ShowsTheExpectedTextAfterEachKey) {
    const Scenario& s = GetParam();
    Start(s.mode);
    sim->desktop.Field().Set(s.before);
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        // Sent one key at a time, so that the field can be checked in between and not just at the
        // end.
        Keys({s.steps[i].key});
        EXPECT_EQ(Field(), s.steps[i].field) << "after step " << i;
    }
}

// SingleTap shows as many letters as keys pressed; SingleTap+ also selects the rest of the word.
// Star after pad 4, 6 therefore stays at "go" in SingleTap, which has no two-letter word there,
// but moves from good to home in SingleTap+. Star wraps from the last word, gone, to good, while
// slash stops at the first. When no word fits, letters are added one by one: "hel", then pad 9 and
// pad 1, gives "heles".
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleTapScenario,
    testing::Values(
        Scenario{"singletap_shows_typed_length",
                 kSingleTap,
                 "",
                 {{Numpad4, "h|"},
                  {Numpad9, "he|"},
                  {Numpad5, "hel|"},
                  {Multiply, "hel|"},
                  {Numpad5, "hell|"},
                  {Numpad6, "hello|"},
                  {Numpad0, "hello |"}}},
        Scenario{
            "singletap_plus_selects_the_completion",
            kSingleTapPlus,
            "",
            {{Numpad4, "h[|e]"}, {Numpad9, "he|"}, {Numpad5, "hel[|lo]"}, {Numpad0, "hello |"}}},
        Scenario{"delete_erases_the_completion_only",
                 kSingleTapPlus,
                 "",
                 {{Numpad4, "h[|e]"}, {Numpad9, "he|"}, {Numpad5, "hel[|lo]"}, {Subtract, "hel|"}}},
        Scenario{"singletap_walks_words_of_the_typed_length",
                 kSingleTap,
                 "",
                 {{Numpad4, "h|"},
                  {Numpad6, "go|"},
                  {Multiply, "go|"},
                  {Numpad6, "goo|"},
                  {Numpad9, "good|"},
                  {Multiply, "home|"},
                  {Multiply, "gone|"},
                  {Divide, "home|"},
                  {Multiply, "gone|"},
                  {Multiply, "good|"},
                  {Divide, "good|"}}},
        Scenario{"singletap_plus_walks_longer_words",
                 kSingleTapPlus,
                 "",
                 {{Numpad4, "h[|e]"},
                  {Numpad6, "go[|od]"},
                  {Multiply, "ho[|me]"},
                  {Multiply, "go[|ne]"},
                  {Multiply, "go[|od]"},
                  {Multiply, "ho[|me]"},
                  {Divide, "go[|od]"},
                  {Divide, "go[|od]"},
                  {Numpad0, "good |"}}},
        Scenario{"next_and_previous_with_nothing_typed",
                 kSingleTap,
                 "ab",
                 {{Multiply, "ab|"}, {Divide, "ab|"}}},
        Scenario{"enter_accepts_then_enter",
                 kSingleTapPlus,
                 "",
                 {{Numpad4, "h[|e]"}, {Return, "he\n|"}}},
        Scenario{"punctuation_after_a_word",
                 kSingleTap,
                 "",
                 {{Numpad4, "h|"},
                  {Numpad9, "he|"},
                  {Numpad7, "he.|"},
                  {Multiply, "he,|"},
                  {Numpad4, "he,h|"}}},
        Scenario{"fallback_letters",
                 kSingleTap,
                 "",
                 {{Numpad4, "h|"},
                  {Numpad9, "he|"},
                  {Numpad5, "hel|"},
                  {Numpad9, "hele|"},
                  {Numpad1, "heles|"},
                  {Numpad8, "heles?|"}}},
        Scenario{
            "space_with_nothing_typed", kSingleTap, "ab", {{Numpad0, "ab |"}, {Return, "ab \n|"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The word before, as the engine learns it: "if" followed hello, "he" never. Enter and a
// click forget it; pad + and pad . read it back before the caret.
TEST_F(SingleTap, TheWordBeforeOrdersTheCandidatesWhileItIsKnown) {
    const struct {
        const char* name;
        std::string before;
        std::vector<int> keys;
        std::string field;
    } cases[] = {
        {"accepted",
         "",
         {Numpad4, Numpad9, Numpad5, Numpad5, Numpad6, Numpad0, Numpad4, Numpad9},
         "hello if|"},
        {"Enter",
         "",
         {Numpad4, Numpad9, Numpad5, Numpad5, Numpad6, Return, Numpad4, Numpad9},
         "hello\nhe|"},
        {"pad +", "say hello", {Add, Numpad0, Numpad4, Numpad9}, "say Hello if|"},
        {"pad .", "hello", {Decimal, Numpad0, Numpad4, Numpad9}, "hello if|"},
        {"pad . after a sentence", "hello.", {Decimal, Numpad0, Numpad4, Numpad9}, "hello. he|"},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.useWordBefore = 1;
        Start(kSingleTap, settings);
        // By priority alone pad 4, 9 gives he, 8 against 3. The pair lifts "if" above it, so the
        // last word in the field tells whether the engine still knew "hello". The "pad +" case
        // also shows that "Hello" finds the pair stored in lower case.
        sim->parts.dictionary.AddPair("hello", "if", 2);
        sim->desktop.Field().Set(c.before);
        Keys(c.keys);
        EXPECT_EQ(Field(), c.field) << c.name;
    }
    // A click puts the caret elsewhere: the word before is no longer known.
    Settings settings;
    settings.useWordBefore = 1;
    Start(kSingleTap, settings);
    sim->parts.dictionary.AddPair("hello", "if", 2);
    Keys({Numpad4, Numpad9, Numpad5, Numpad5, Numpad6, Numpad0});
    // The click lands at the end of the text, where the caret already was. The field is the same
    // as in the "accepted" case, so the click alone makes the difference between "he" and "if".
    sim->desktop.UserClick(sim->desktop.Field().Text().size());
    sim->Run(150);
    Keys({Numpad4, Numpad9});
    EXPECT_EQ(Field(), "hello he|");
}

TEST_F(SingleTap, AcceptingRaisesThePriorityOfTheWord) {
    Start(kSingleTapPlus);
    // The three letters are completed to hello, and the space accepts the whole word: 10 becomes
    // 11.
    Keys({Numpad4, Numpad9, Numpad5, Numpad0});
    EXPECT_EQ(Priority("hello"), 11);
    // No space is pressed here. Pad 7 ends the word itself, so he goes from 8 to 9 before the mark
    // is typed.
    Keys({Numpad4, Numpad9, Numpad7});
    EXPECT_EQ(Priority("he"), 9) << "the punctuation key accepts the word first";
}

TEST_F(SingleTap, NoMatchSaysSoForTwoAndAHalfSeconds) {
    Start(kSingleTap);
    Keys({Numpad4, Numpad9, Numpad5, Numpad8});
    EXPECT_EQ(Field(), "hel?|");
    EXPECT_EQ(sim->view.info, "can't find match");
    // The last key was already followed by 150 ms, so 2650 ms have passed since the message came
    // up.
    sim->Run(2500);
    EXPECT_EQ(sim->view.info, "");
}

TEST_F(SingleTap, AutoAddAddsAMadeUpWordOnAccept) {
    Settings settings;
    settings.autoAdd = 1;
    Start(kSingleTap, settings);
    // No word goes on from "hel" with pad 9, so the letters are made up to "hele". Accepting that
    // stores it as a new word with priority 1.
    Keys({Numpad4, Numpad9, Numpad5, Numpad9, Numpad0});
    EXPECT_EQ(Field(), "hele |");
    EXPECT_EQ(Priority("hele"), 1);
    EXPECT_EQ(sim->view.info, "'hele' was added");
    // Emptied first, so that whatever the log holds afterwards comes from accepting he.
    sim->view.infoLog.clear();
    Keys({Numpad4, Numpad9, Numpad0});
    EXPECT_TRUE(sim->view.infoLog.empty()) << "a dictionary word is not reported";
}

TEST_F(SingleTap, AutoAddInSingleTapAddsTheShownLettersOfALongerWord) {
    Settings settings;
    settings.autoAdd = 1;
    Start(kSingleTap, settings);
    // The keys match the start of hello, but SingleTap shows and types just "hel". What is
    // accepted is the text shown, and that is not in the dictionary, so it is added. In SingleTap+
    // the same keys accept hello.
    Keys({Numpad4, Numpad9, Numpad5, Numpad0});
    EXPECT_EQ(Field(), "hel |");
    EXPECT_EQ(Priority("hel"), 1);
}

TEST_F(SingleTap, PlusCyclesTheCaseOfTheWordBeforeTheCaret) {
    Start(kSingleTap);
    // Placed in the field without typing, so the engine has to find the word before the caret
    // itself. The case goes from lower to a capital first letter, to all capitals, and round to
    // lower.
    sim->desktop.Field().Set("say hello");
    const char* expected[] = {"say Hello|", "say HELLO|", "say hello|"};
    for (const char* field : expected) {
        Keys({Add});
        EXPECT_EQ(Field(), field);
    }
    // The apostrophe is part of the word. If it ended the word, the t alone would be changed.
    sim->desktop.Field().Set("x don't");
    Keys({Add});
    EXPECT_EQ(Field(), "x Don't|");
    sim->desktop.Field().Set("x a2c");
    Keys({Add});
    EXPECT_EQ(Field(), "x A2c|");
    Keys({Add});
    EXPECT_EQ(Field(), "x A2C|") << "digits and marks keep their shape";
    sim->desktop.Field().Set("x 42");
    Keys({Add});
    EXPECT_EQ(Field(), "x 42|") << "nothing happens after a digit";
}

TEST_F(SingleTap, DotAddsTheWordBeforeTheCaret) {
    Start(kSingleTapPlus);
    sim->desktop.Field().Set("my Zorb");
    Keys({Decimal});
    EXPECT_EQ(Field(), "my Zorb|");
    // Looked up in lower case on purpose: the search ignores case, while the row keeps the word as
    // it was written, "Zorb".
    const auto row = sim->parts.dictionary.FindWord("zorb");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->word, "Zorb");
    EXPECT_EQ(sim->view.info, "'Zorb' was added");
}

TEST_F(SingleTap, DeleteResumesTheWordBeforeTheCaretWithoutFastDelete) {
    Start(kSingleTap);
    sim->desktop.Field().Set("say he ");
    Keys({Subtract});  // Backspace removes the space: "he" becomes the current word
    EXPECT_EQ(Field(), "say he|");
    // Shows that the word was really resumed: he and if share pad 4, 9, so star can step to the
    // next candidate, and "if" replaces the two letters.
    Keys({Multiply});
    EXPECT_EQ(Field(), "say if|");
}

TEST_F(SingleTap, FastDeleteRemembersOnlyTheCurrentWord) {
    Settings settings;
    settings.fastDelete = 1;
    Start(kSingleTapPlus, settings);
    // Delete takes away the selected "lo" but keeps the three typed keys, so the next pad 5 makes
    // four keys and still leads to hello.
    Keys({Numpad4, Numpad9, Numpad5, Subtract});
    EXPECT_EQ(Field(), "hel|");
    Keys({Numpad5});
    EXPECT_EQ(Field(), "hell[|o]") << "the word goes on from its typed letters";

    Keys({Numpad0});
    // Taken after the word is accepted, so the count covers just the two keys that follow. Delete
    // removes the space, and star finds no current word to walk.
    const auto changes = sim->desktop.clipboard.ChangeCount();
    Keys({Subtract, Multiply});
    EXPECT_EQ(Field(), "hello|") << "the word before the caret is not read back";
    EXPECT_EQ(sim->desktop.clipboard.ChangeCount(), changes);
}

TEST_F(SingleTap, ChangingWindowsStartsANewWord) {
    Start(kSingleTap);
    Keys({Numpad4, Numpad9});
    EXPECT_EQ(Field(), "he|");
    const WindowId other = sim->desktop.AddWindow("Other");
    sim->desktop.Focus(other);
    // If the word went on from the other window, this key would be a third one after pad 4, 9. A
    // lone "h" shows that it started over.
    Keys({Numpad4});
    EXPECT_EQ(Field(), "h|");
    // Field() follows the focus, so going back is needed to see that the letters left in the
    // editor were not touched.
    sim->desktop.Focus(sim->editor);
    EXPECT_EQ(Field(), "he|");
}

TEST_F(SingleTap, TerminalGetsTheWordWithoutSelectionsOrClipboard) {
    Start(kSingleTapPlus);
    sim->desktop.Win(sim->editor).className = "XTerm";
    sim->desktop.clipboard.SetText("keep");
    const auto changes = sim->desktop.clipboard.ChangeCount();
    Keys({Numpad4, Numpad9, Numpad5});
    EXPECT_EQ(Field(), "hello|") << "the completion is typed, not selected";
    Keys({Numpad5});
    EXPECT_EQ(Field(), "hello|");
    // Pad 4, 9, 5, 5 typed "hell" and the o was completion. No word fits pad 9, so one letter, the
    // o, is erased and an e typed, giving "helle".
    Keys({Numpad9});
    EXPECT_EQ(Field(), "helle|") << "the shown completion is erased by its length";
    // Two deletes leave three of the five typed keys, and pad 5 then leads to hello again, which
    // pad 0 accepts.
    Keys({Subtract, Subtract, Numpad5, Numpad0});
    EXPECT_EQ(Field(), "hello |");
    EXPECT_EQ(sim->desktop.clipboard.ChangeCount(), changes);
}

TEST_F(SingleTap, ClosedDictionaryAbandonsLetterKeysQuietly) {
    Start(kSingleTap);
    // Closed after Start has prepared everything, as when the dictionary goes away during use. The
    // letter keys then type nothing and raise no error box, while pad 0 still types its space.
    sim->parts.dictionary.closeDictionary();
    Keys({Numpad4, Numpad9, Numpad0});
    EXPECT_EQ(Field(), " |");
    EXPECT_TRUE(sim->view.errorBoxes.empty());
}

}  // namespace
}  // namespace nq
