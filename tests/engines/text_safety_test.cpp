// The typing engines never change text the user already has, except by the character
// or word a key stands for: whatever the caret did before (a click, an arrow, typing
// on the main keyboard), whatever key comes, in every typing mode.
#include <gtest/gtest.h>

#include <memory>

#include "keys/ascii_case.h"
#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using namespace vk;

const test::TempDictionary::Words kWords = {
    {"hello", 10}, {"he", 8}, {"world", 7}, {"good", 7},    {"home", 6}, {"help", 5},
    {"gone", 5},   {"if", 3}, {"Paris", 3}, {"morning", 2}, {"jo", 2},   {"lo", 2},
    {".", 42},     {",", 41}, {"?", 40},    {"!", 39},
};

constexpr int kKeyX = 'X';

class Typing {
  public:
    Typing(int mode, const test::TempDictionary& words, Settings settings = {})
        : sim(std::make_unique<test::SimCore>(mode, settings)) {
        words.OpenInto(sim->parts.dictionary);
        sim->parts.prediction.InitPrediction();
    }
    void Keys(const std::vector<int>& keys) {
        for (int k : keys) {
            sim->Press(k);
            sim->Run(150);
        }
    }
    sim::SimTextField& Field() { return sim->desktop.Field(); }
    std::string Shown() { return sim->Field(); }

    std::unique_ptr<test::SimCore> sim;
};

class TextSafety : public testing::Test {
  protected:
    static void SetUpTestSuite() { words = std::make_unique<test::TempDictionary>(kWords); }
    static void TearDownTestSuite() { words.reset(); }
    static std::unique_ptr<test::TempDictionary> words;
};
std::unique_ptr<test::TempDictionary> TextSafety::words;

// The cases of damaged text seen in real editors, each with what must come out.
TEST_F(TextSafety, TheCasesSeenInRealUse) {
    struct Case {
        const char* name;
        int mode;
        std::string before;
        std::size_t caret;
        std::vector<int> keys;
        std::string expected;  // the field afterwards, caret as |, selection in brackets
        Settings settings = {};
    };
    Settings fastDelete;
    fastDelete.fastDelete = 1;
    const Case cases[] = {
        {"click_away_from_a_word_then_type",
         kSingleTap,
         "keep this line intact\n",
         22,
         {Numpad4, Numpad9, Numpad5, -1, Numpad5, Numpad6},
         "keep this line intactjo|\nhel"},
        {"space_in_the_middle_of_a_text_then_a_letter",
         kMultiTap,
         "helloworld",
         5,
         {Numpad0, Numpad8},
         "hello [|a]world"},
        {"space_before_a_line_break_then_a_letter",
         kMultiTap,
         "hello\nworld",
         5,
         {Numpad0, Numpad8, Numpad8},
         "hello [|b]\nworld"},
        {"plus_then_timeout", kMultiTap, "ab\ncd", 2, {Add, -2}, "aB|\ncd"},
        {"punctuation_before_a_line_break",
         kSingleTap,
         "\nnext",
         0,
         {Numpad4, Numpad9, Numpad5, Numpad5, Numpad6, Numpad7},
         "hello.|\nnext"},
        {"fast_delete_then_no_match",
         kSingleTap,
         "",
         0,
         {Numpad4, Numpad9, Numpad5, Subtract, Numpad3},
         "he?|",
         fastDelete},
        {"capitals_after_a_delete_of_the_completion",
         kSingleTapPlus,
         "",
         0,
         {Numpad1, Numpad8, Numpad1, Subtract, Numpad4},
         "Pari[|s]"},
        {"capitals_with_fast_delete",
         kSingleTapPlus,
         "",
         0,
         {Numpad1, Numpad8, Numpad1, Subtract, Numpad4},
         "Pari[|s]",
         fastDelete},
        {"walk_of_a_made_up_word",
         kSingleTap,
         "",
         0,
         {Numpad4, Numpad9, Numpad5, Numpad8, Multiply, Numpad3},
         "hel??|"},
        {"case_of_a_made_up_word",
         kSingleTap,
         "",
         0,
         {Numpad6, Numpad6, Numpad1, Numpad6, Numpad4, Numpad3, Numpad9, Add},
         "Morni?e|"},
        {"case_of_a_word_with_its_completion",
         kSingleTapPlus,
         "",
         0,
         {Numpad4, Numpad9, Numpad5, Add},
         "Hel[|lo]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Typing t(c.mode, *words, c.settings);
        t.Field().Set(c.before, c.caret);
        for (int k : c.keys) {
            if (k == -1) {
                t.sim->desktop.UserClick(21);  // at the end of the first line
            } else if (k == -2) {
                t.sim->Run(1600);
            } else {
                t.Keys({k});
            }
        }
        EXPECT_EQ(t.Shown(), c.expected);
    }
}

// A word under way that the user types into with the main keyboard ends there: the
// next pad keys start a new word after what the user typed.
TEST_F(TextSafety, MainKeyboardTypingEndsTheWord) {
    Typing t(kSingleTap, *words);
    t.Field().Set("Dear ");
    t.Keys({Numpad4, Numpad9, Numpad5});
    t.sim->desktop.UserPress(kKeyX);
    t.Keys({Numpad5, Numpad6});
    EXPECT_EQ(t.Shown(), "Dear helxjo|");
}

// A word read back whose copy lands after the read gave up is left selected for a
// moment; the next key collapses it first and puts the clipboard back.
TEST_F(TextSafety, ACopyLandingLateIsNeverTypedOver) {
    Settings autoAdd;
    autoAdd.autoAdd = 1;
    Typing t(kMultiTap, *words, autoAdd);
    t.sim->desktop.clipboard.SetText("users text");
    t.sim->desktop.clipboard.SetCopyDelay(KeystrokeOutput::kCopyWaitMs + 60);
    t.Field().Set("say zorb");
    t.Keys({Numpad0});
    t.Keys({Numpad8});
    t.sim->Run(2000);
    EXPECT_EQ(t.Shown(), "say zorb a|");
    EXPECT_EQ(t.sim->desktop.clipboard.GetText(), "users text");
}

// In a terminal nothing is read back: deleting back over the space after a word the
// program typed continues that word from memory.
TEST_F(TextSafety, TerminalContinuesAWordAfterDeletingBackIntoIt) {
    const struct {
        std::vector<int> keys;
        std::string expected;
    } cases[] = {
        {{Numpad4, Numpad9, Numpad5, Numpad5, Numpad6, Numpad0, Subtract, Subtract, Subtract,
          Numpad5, Numpad6, Numpad0},
         "hello |"},
        {{Numpad3, Numpad6, Numpad1, Numpad5, Numpad9, Numpad0, Subtract, Subtract, Subtract,
          Numpad5, Numpad9, Numpad0},
         "world |"},
    };
    for (int mode : {kSingleTap, kSingleTapPlus}) {
        for (const auto& c : cases) {
            Typing t(mode, *words);
            t.sim->desktop.Win(t.sim->editor).className = "XTerm";
            t.Keys(c.keys);
            EXPECT_EQ(t.Shown(), c.expected) << mode;
        }
    }
}

// Every key of every typing mode, with the caret anywhere and after anything the
// user did: the text before the caret stays (less what a delete takes, and in the
// prediction modes the word it makes current again), the text after it always.
TEST_F(TextSafety, NoKeyChangesTheTextAroundTheCaret) {
    const std::string text = "one two\nthree";
    const std::size_t carets[] = {0, 4, 5, 7, text.size()};
    enum Before { kNothing, kArrow, kTyping, kClick };
    const int keys[] = {Numpad0,  Numpad1, Numpad2, Numpad3, Numpad4,  Numpad5,
                        Numpad6,  Numpad7, Numpad8, Numpad9, Multiply, Divide,
                        Subtract, Add,     Decimal, Return,  Space,    Back};
    for (int mode : {kMultiTap, kSingleTap, kSingleTapPlus}) {
        for (std::size_t caret : carets) {
            for (Before before : {kNothing, kArrow, kTyping, kClick}) {
                for (int key : keys) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << ", caret " << caret
                                                    << ", before " << before << ", key " << key);
                    Typing t(mode, *words);
                    t.Field().Set(text, caret);
                    if (before != kNothing) {
                        t.Keys({Numpad4, Numpad9});  // a word under way
                    }
                    if (before == kArrow) {
                        t.sim->desktop.UserPress(Left);
                    } else if (before == kTyping) {
                        t.sim->desktop.UserPress(kKeyX);
                    } else if (before == kClick) {
                        t.sim->desktop.UserClick(caret / 2);
                    }
                    const std::string start = t.Field().Text();
                    const std::size_t at = t.Field().Caret();
                    std::string kept = start.substr(0, at);
                    const std::string after = start.substr(at);
                    int deletes = 0;
                    for (int k : {key, int(Numpad5), int(Numpad6), int(Numpad0)}) {
                        t.Keys({k});
                        if (k == Subtract || k == Back) {
                            ++deletes;
                            kept.resize(kept.size() - std::min<std::size_t>(kept.size(), 1));
                            if (mode != kMultiTap) {
                                // the word before the caret becomes the current word
                                while (!kept.empty() && IsLower(ToLower(kept.back()))) {
                                    kept.pop_back();
                                }
                            }
                        }
                        const std::string now = t.Field().Text();
                        const bool caseOnly = key == Add;
                        const std::string head = now.substr(0, kept.size());
                        ASSERT_EQ(caseOnly ? Lower(head) : head, caseOnly ? Lower(kept) : kept)
                            << "before the caret: " << t.Shown();
                        ASSERT_GE(now.size(), kept.size() + after.size()) << t.Shown();
                        ASSERT_EQ(now.substr(now.size() - after.size()), after)
                            << "after the caret: " << t.Shown();
                        ASSERT_LE(t.Field().SelEnd(), now.size() - after.size()) << t.Shown();
                        // MultiTap's * and / make the character before the caret
                        // pending: it is selected, never changed.
                        const bool reselects =
                            mode == kMultiTap && (key == Multiply || key == Divide);
                        ASSERT_GE(t.Field().SelStart() + (reselects ? 1 : 0), kept.size())
                            << t.Shown();
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace nq
