#include "dictionary/main_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::SimCore;
using test::TempDictionary;

const TempDictionary::Words kWords = {
    {".", 42},    {",", 41},   {"he", 40},  {"if", 35},  {"hello", 30},
    {"help", 20}, {"won", 12}, {"zoo", 11}, {"woo", 10},
};

// The prediction driver of a core on the simulated desktop, over a small dictionary.
// Keys: pad digits 1-9, n next, p previous, d delete, a space accept. Results show the
// completion mark as |.
class Driver {
  public:
    explicit Driver(int mode, const TempDictionary::Words& words = kWords, Settings settings = {})
        : file(words), sim(mode, settings) {
        file.OpenInto(sim.parts.dictionary);
        prediction().InitPrediction();
    }

    MainHandler& prediction() { return sim.parts.prediction; }

    std::string Press(char key, bool changedWindow = false) {
        static constexpr int kPadCodes[] = {10, 6, 7, 8, 3, 4, 5, 0, 1, 2};
        int code = -1;
        switch (key) {
            case 'n':
                code = 9;
                break;
            case 'p':
                code = 11;
                break;
            case 'd':
                code = 12;
                break;
            case ' ':
                code = 10;
                break;
            default:
                code = kPadCodes[key - '0'];
        }
        return Shown(prediction().PredictKey(code, changedWindow));
    }
    std::vector<std::string> Type(const std::string& keys) {
        std::vector<std::string> shown;
        for (char key : keys) {
            shown.push_back(Press(key));
        }
        return shown;
    }
    static std::string Shown(std::string text) {
        std::replace(text.begin(), text.end(), kCompletionMark, '|');
        return text;
    }
    std::int64_t Priority(const std::string& word) {
        return sim.parts.dictionary.FindWord(word)->priority;
    }
    bool SaidNoMatch() const {
        const auto& log = sim.view.infoLog;
        return std::find(log.begin(), log.end(), "can't find match") != log.end();
    }

    TempDictionary file;
    SimCore sim;
};

using Shown = std::vector<std::string>;

TEST(MainHandler, ShowsCandidatesAsTheModeWants) {
    const struct {
        int mode;
        std::string keys;
        Shown shown;
    } cases[] = {
        // SingleTap shows as many letters as typed; SingleTap+ the whole best word.
        {kSingleTap, "495", {"h", "he", "hel"}},
        {kSingleTapPlus, "495", {"h|e", "he", "hel|lo"}},
        // Next runs in a circle; previous at the first candidate shows it again.
        {kSingleTap, "49nn", {"h", "he", "if", "he"}},
        {kSingleTap, "49np", {"h", "he", "if", "he"}},
        {kSingleTap, "495n", {"h", "he", "hel", "hel"}},
        {kSingleTapPlus, "495nn", {"h|e", "he", "hel|lo", "hel|p", "hel|lo"}},
        {kSingleTapPlus, "495np", {"h|e", "he", "hel|lo", "hel|p", "hel|lo"}},
        {kSingleTapPlus, "495pp", {"h|e", "he", "hel|lo", "hel|lo", "hel|lo"}},
        // Next or previous with nothing typed changes nothing.
        {kSingleTap, "np", {"", ""}},
        // No word fits: e for the d-e-f key, s for p-q-r-s, the completion dropped.
        {kSingleTap, "49591", {"h", "he", "hel", "hele", "heles"}},
        {kSingleTapPlus, "4959", {"h|e", "he", "hel|lo", "hele"}},
        // The punctuation key ends the word; a letter after it starts the next.
        {kSingleTap, "4974", {"h", "he", ".", "h"}},
        {kSingleTapPlus, "497n", {"h|e", "he", ".", ","}},
        // Delete takes one digit back; what stays shown is the typed letters.
        {kSingleTapPlus, "495d5", {"h|e", "he", "hel|lo", "hel", "hel|lo"}},
        {kSingleTap, "495d", {"h", "he", "hel", "he"}},
        {kSingleTap, "366nn", {"w", "wo", "won", "zoo", "woo"}},
    };
    for (const auto& c : cases) {
        Driver driver(c.mode);
        EXPECT_EQ(driver.Type(c.keys), c.shown) << c.mode << " " << c.keys;
        EXPECT_FALSE(driver.SaidNoMatch()) << c.keys;
    }
}

TEST(MainHandler, AKeyOfOtherLettersThatFitsNoWordSaysSo) {
    Driver driver(kSingleTapPlus);
    EXPECT_EQ(driver.Type("4956"), (Shown{"h|e", "he", "hel|lo", "hel?"}));
    EXPECT_TRUE(driver.SaidNoMatch());
    EXPECT_EQ(driver.sim.view.info, "can't find match");
    driver.sim.Run(2600);
    EXPECT_EQ(driver.sim.view.info, "");  // cleared after 2500 ms
}

TEST(MainHandler, TypedLengthCountsTheDigitsOfTheCurrentWord) {
    Driver driver(kSingleTap);
    driver.Type("495");
    EXPECT_EQ(driver.prediction().TypedLength(), 3);
    driver.Press('n');
    EXPECT_EQ(driver.prediction().TypedLength(), 3);
    driver.Press('d');
    EXPECT_EQ(driver.prediction().TypedLength(), 2);
    driver.Press(' ');
    EXPECT_EQ(driver.prediction().TypedLength(), 0);
}

TEST(MainHandler, AcceptRaisesTheWordShownWholeAndRemembersItAsShown) {
    Driver plus(kSingleTapPlus);
    plus.Type("495 ");
    EXPECT_EQ(plus.Priority("hello"), 31);
    EXPECT_EQ(Driver::Shown(plus.prediction().GetLastWord()), "hel|lo");

    // SingleTap showed only "hel" of hello: that is not the word, so nothing is raised.
    Driver single(kSingleTap);
    single.Type("495 ");
    EXPECT_EQ(single.Priority("hello"), 30);
    EXPECT_EQ(single.prediction().GetLastWord(), "hel");

    single.Type("49 ");
    EXPECT_EQ(single.Priority("he"), 41);
    EXPECT_EQ(single.prediction().GetLastWord(), "he");
}

TEST(MainHandler, PunctuationAfterAWordRaisesTheWord) {
    Driver driver(kSingleTap);
    driver.Type("49n7");
    EXPECT_EQ(driver.Priority("if"), 36);
    EXPECT_EQ(driver.Priority("he"), 40);
}

TEST(MainHandler, DeleteOfACompletionKeepsTheTypedLetters) {
    Driver plus(kSingleTapPlus);
    plus.Type("495d");
    EXPECT_EQ(plus.prediction().GetLastWord(), "hel");
    plus.Type("d");
    EXPECT_EQ(plus.prediction().GetLastWord(), "");  // nothing completed was shown

    Driver single(kSingleTap);
    single.Type("495d");
    EXPECT_EQ(single.prediction().GetLastWord(), "");
}

// A made-up word is what the target shows: a walk keeps it, a delete shortens
// it, and the next made-up letter builds on what stands.
TEST(MainHandler, AMadeUpWordStaysWhatIsShown) {
    Driver single(kSingleTap);
    EXPECT_EQ(single.Type("4958n8"), (Shown{"h", "he", "hel", "hel?", "hel?", "hel??"}));
    EXPECT_EQ(single.Type("dd3"), (Shown{"hel?", "hel", "hel?"}));
}

TEST(MainHandler, ResumeWordCountsEveryLetter) {
    Driver plus(kSingleTapPlus);
    plus.prediction().ResumeWord("Par");
    EXPECT_EQ(plus.prediction().TypedLength(), 3) << "capitals count";
    plus.prediction().ResumeWord("he2lo");
    EXPECT_EQ(plus.prediction().TypedLength(), 4) << "a digit has no key";
    plus.prediction().ResumeWord("don't");
    EXPECT_EQ(plus.prediction().TypedLength(), 4) << "a mark does not start a new word";
}

TEST(MainHandler, AChangedWindowStartsANewWord) {
    Driver driver(kSingleTap);
    driver.Type("49");
    EXPECT_EQ(Driver::Shown(driver.prediction().PredictKey(3, true)), "h");
    EXPECT_EQ(driver.prediction().TypedLength(), 1);
}

TEST(MainHandler, ResumeWordStandsOnTheWordSoThatNextGoesOnFromIt) {
    Driver driver(kSingleTap);
    driver.prediction().ResumeWord("zoo");
    EXPECT_EQ(driver.prediction().Iterator().levelString, "366");
    EXPECT_EQ(driver.prediction().CurrentWord(), "zoo");
    EXPECT_EQ(driver.Type("nn"), (Shown{"woo", "won"}));
}

TEST(MainHandler, AModeSwitchForgetsTheWord) {
    Driver driver(kSingleTap);
    driver.Type("49");
    driver.sim.parts.modes.SetTypeMode(kSingleTapPlus);
    EXPECT_EQ(driver.prediction().TypedLength(), 0);
    EXPECT_EQ(driver.Press('4'), "h|e");
}

TEST(MainHandler, AcceptWorksOnAReadOnlyDictionary) {
    Driver driver(kSingleTap);
    driver.sim.parts.dictionary.openDictionary(driver.file.File(), Dictionary::Access::kReadOnly);
    driver.prediction().InitPrediction();
    EXPECT_EQ(driver.Type("49 "), (Shown{"h", "he", ""}));
    EXPECT_EQ(driver.prediction().GetLastWord(), "he");
    EXPECT_EQ(driver.Priority("he"), 40);
    EXPECT_TRUE(driver.sim.view.infoLog.empty());
}

// The word before: "if" followed "hello" twice, "he" never.
class WordBefore : public Driver {
  public:
    explicit WordBefore(int mode, int useWordBefore = 1)
        : Driver(mode, kWords, WithWordBefore(useWordBefore)) {
        sim.parts.dictionary.AddPair("hello", "if", 2);
    }
    static Settings WithWordBefore(int on) {
        Settings settings;
        settings.useWordBefore = on;
        return settings;
    }
};

TEST(MainHandlerWordBefore, OrdersTheCandidatesOnlyWhileTheWordBeforeIsKnown) {
    const struct {
        const char* name;
        int mode;
        int useWordBefore;
        std::string keys;  // after hello was typed whole and accepted
        std::string shown;
    } cases[] = {
        {"after hello", kSingleTap, 1, "49", "if"},
        {"after hello, SingleTap+", kSingleTapPlus, 1, "49", "if"},
        {"the walk goes on in the same order", kSingleTap, 1, "49n", "he"},
        {"the setting off", kSingleTap, 0, "49", "he"},
        {"a comma keeps the word before", kSingleTap, 1, "7n49", "if"},
        {"a full stop forgets it", kSingleTap, 1, "749", "he"},
        {"a full stop accepted with space too", kSingleTap, 1, "7 49", "he"},
        {"a full stop after walking the marks", kSingleTap, 1, "7nn49", "he"},
        {"space alone keeps it", kSingleTap, 1, " 49", "if"},
        {"a word in between", kSingleTap, 1, "49 49", "he"},
    };
    for (const auto& c : cases) {
        WordBefore driver(c.mode, c.useWordBefore);
        driver.Type("49556 ");
        std::string shown;
        for (char key : c.keys) {
            shown = driver.Press(key);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// SingleTap+ ranks the words of the typed length and the longer ones together, by how
// likely each is meant: a longer word needs far more weight to come before a short one.
TEST(MainHandlerWordBefore, SingleTapPlusRanksShortWordsAndCompletionsTogether) {
    const struct {
        const char* name;
        TempDictionary::Words words;
        int useWordBefore;
        std::string shown;  // after pad 4 9
    } cases[] = {
        {"a short word a little rarer", {{"help", 40}, {"he", 36}}, 1, "he"},
        {"the setting off keeps the level order", {{"help", 40}, {"he", 36}}, 0, "he|lp"},
        {"a completion far more frequent", {{"help", 50}, {"he", 30}}, 1, "he|lp"},
    };
    for (const auto& c : cases) {
        Driver driver(kSingleTapPlus, c.words, WordBefore::WithWordBefore(c.useWordBefore));
        EXPECT_EQ(driver.Type("49").back(), c.shown) << c.name;
    }
}

TEST(MainHandlerWordBefore, ResetsAndLineEndsForgetTheWordBefore) {
    const struct {
        const char* name;
        std::function<void(WordBefore&)> action;
        std::string keys;  // typed after it
    } cases[] = {
        {"Enter", [](WordBefore& d) { d.prediction().LineEnded(); }, "49"},
        {"a reset", [](WordBefore& d) { d.prediction().ResetPrediction(); }, "49"},
        {"a mode switch", [](WordBefore& d) { d.sim.parts.modes.SetTypeMode(kSingleTapPlus); },
         "49"},
        {"another window", [](WordBefore& d) { d.Press('4', true); }, "9"},
    };
    for (const auto& c : cases) {
        WordBefore driver(kSingleTap);
        driver.Type("49556 ");
        c.action(driver);
        EXPECT_EQ(driver.prediction().PreviousWord(), "") << c.name;
        EXPECT_EQ(driver.Type(c.keys).back(), "he") << c.name;
    }
}

TEST(MainHandlerWordBefore, AcceptingLearnsThePairWhenTheSettingIsOn) {
    WordBefore on(kSingleTap);
    on.Type("49556 49n 49n ");  // hello he if
    EXPECT_EQ(on.sim.parts.dictionary.PairCount("hello", "he"), 1);
    EXPECT_EQ(on.sim.parts.dictionary.PairCount("he", "if"), 1);
    EXPECT_EQ(on.sim.parts.dictionary.PairCount("hello", "if"), 2);
    on.Type("497");  // the mark ends the word as accepting does
    EXPECT_EQ(on.sim.parts.dictionary.PairCount("if", "he"), 1);

    WordBefore off(kSingleTap, 0);
    off.Type("49556 49 ");
    EXPECT_EQ(off.sim.parts.dictionary.PairCount("hello", "he"), 0);
}

TEST(MainHandlerWordBefore, AWordReadBackBeforeTheCaretIsTheWordBefore) {
    const struct {
        std::string text;
        std::string previous;
    } cases[] = {
        {"say Hello ", "hello"},
        {"(hello),", "hello"},
        {"hello.", ""},
        {"hello?\"", ""},
        {"", ""},
        {"...", ""},
    };
    for (const auto& c : cases) {
        WordBefore driver(kSingleTap);
        driver.prediction().ReadBeforeCaret(c.text);
        EXPECT_EQ(driver.prediction().PreviousWord(), c.previous) << c.text;
    }
    WordBefore driver(kSingleTap);
    driver.prediction().ReadBeforeCaret("Hello ");
    // From the first digit on: if, the one word seen after hello, is the likeliest.
    EXPECT_EQ(driver.Type("49"), (Shown{"i", "if"}));
}

TEST(MainHandlerWordBefore, DeletingBackIntoTheLastWordMakesTheOneBeforeItKnownAgain) {
    WordBefore driver(kSingleTap);
    driver.Type("49556 49n ");  // hello he
    EXPECT_EQ(driver.prediction().PreviousWord(), "he");
    driver.Press('d');  // the space after he goes; the engine reads he back
    driver.prediction().ResumeWord("he");
    EXPECT_EQ(driver.prediction().PreviousWord(), "hello");
    EXPECT_EQ(driver.Type("n"), (Shown{"if"}));
    // Deleting within the word under way keeps the word before.
    driver.Type("d");
    driver.prediction().ResumeWord("i");
    EXPECT_EQ(driver.prediction().PreviousWord(), "hello");

    // So does deleting the completion of a one-letter word (SingleTap+ keeps the letter).
    WordBefore plus(kSingleTapPlus);
    plus.Type("495 4d");  // hello, then h|e less its completion
    plus.prediction().ResumeWord(plus.prediction().GetLastWord());
    EXPECT_EQ(plus.prediction().PreviousWord(), "hello");
}

}  // namespace
}  // namespace nq
