// MultiTap typing on the simulated desktop: the field, caret and selection after
// every key ("|" is the caret, brackets the selection).
#include "engines/multi_tap.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using test::SimCore;

constexpr int kPause = -1;  // wait past the 1500 ms commit

// One key and the field expected once the wait after that key is over, not at the moment of the
// press.
struct Step {
    int key;
    std::string field;
};

struct MultiTapCase {
    const char* name;
    std::string before;  // the field's text, caret at its end
    std::vector<Step> steps;
};

class MultiTapScenario : public testing::TestWithParam<MultiTapCase> {};

// The steps run on one core without a reset, so every expected field builds on the one before it,
// and the step index in the message tells where a case first went wrong.
TEST_P(MultiTapScenario, TypesTheExpectedText) {
    const MultiTapCase& c = GetParam();
    SimCore sim(kMultiTap);
    sim.desktop.Field().Set(c.before);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        // kPause is never pressed as a key. It lets 1600 ms go by, 100 more than the commit time.
        if (s.key == kPause) {
            sim.Run(1600);
        } else {
            sim.Press(s.key);
            // Far below 1500 ms, so a repeated key still finds its letter pending and cycles it.
            sim.Run(150);
        }
        EXPECT_EQ(sim.Field(), s.field) << "after step " << i;
    }
}

using namespace vk;

// Star takes the character before the caret back as pending. The next key cycles it if it belongs
// to that key: "hi", star, pad 4 turns i into g. The 1 in "x1" is no letter of pad 8, so it stays
// and a new a follows it. Pad + ends the selection but not the cycle: a becomes "A|", and pad 8
// goes on from there to "[|B]", keeping the upper case. After a pause the same key starts a new
// letter instead, as in "h[|g]".
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiTapScenario,
    testing::Values(
        MultiTapCase{"cycle_abca",
                     "",
                     {{Numpad8, "[|a]"},
                      {Numpad8, "[|b]"},
                      {Numpad8, "[|c]"},
                      {Numpad8, "[|a]"},
                      {kPause, "a|"}}},
        MultiTapCase{"another_key_commits", "", {{Numpad8, "[|a]"}, {Numpad9, "a[|d]"}}},
        MultiTapCase{"pqrs_wraps",
                     "x ",
                     {{Numpad1, "x [|p]"},
                      {Numpad1, "x [|q]"},
                      {Numpad1, "x [|r]"},
                      {Numpad1, "x [|s]"},
                      {Numpad1, "x [|p]"}}},
        MultiTapCase{"same_key_after_commit_starts_anew",
                     "",
                     {{Numpad4, "[|g]"},
                      {Numpad4, "[|h]"},
                      {kPause, "h|"},
                      {Numpad4, "h[|g]"},
                      {Numpad4, "h[|h]"},
                      {Numpad4, "h[|i]"}}},
        MultiTapCase{"upper_case_cycles_upper",
                     "xB",
                     {{Multiply, "x[|B]"}, {Numpad8, "x[|C]"}, {Numpad8, "x[|A]"}}},
        MultiTapCase{"backspace_erases_pending",
                     "ab",
                     {{Numpad8, "ab[|a]"}, {Subtract, "ab|"}, {Numpad9, "ab[|d]"}}},
        MultiTapCase{"space_commits_and_types_space",
                     "",
                     {{Numpad6, "[|m]"}, {Numpad0, "m |"}, {Numpad6, "m [|m]"}}},
        MultiTapCase{"plus_toggles_case_then_cycles",
                     "",
                     {{Numpad8, "[|a]"}, {Add, "A|"}, {Numpad8, "[|B]"}, {Add, "b|"}, {Add, "B|"}}},
        MultiTapCase{"plus_after_digit_changes_nothing", "7", {{Add, "7|"}}},
        MultiTapCase{
            "star_makes_char_before_pending", "hi", {{Multiply, "h[|i]"}, {Numpad4, "h[|g]"}}},
        MultiTapCase{"slash_as_star", "ab", {{Divide, "a[|b]"}, {Numpad8, "a[|c]"}}},
        MultiTapCase{
            "star_after_digit_then_letter_key", "x1", {{Multiply, "x[|1]"}, {Numpad8, "x1[|a]"}}},
        MultiTapCase{"enter_commits_and_sends_enter",
                     "",
                     {{Numpad5, "[|j]"}, {Return, "j\n|"}, {Numpad5, "j\n[|j]"}}},
        MultiTapCase{"start_of_text_handled_afresh", "", {{Multiply, "|"}, {Numpad2, "[|t]"}}},
        MultiTapCase{"dot_adds_nothing_without_dictionary", "hi", {{Decimal, "hi|"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pad 7 walks the 32 marks in order, shifted ones typed as Shift + their partner,
// and wraps from the quotation mark back to the full stop.
TEST(MultiTap, PunctuationCycleWrapsAndTypesShiftedSymbols) {
    SimCore sim(kMultiTap);
    std::string seen;
    // The <= gives one press more than there are marks, 33 for 32, so the last one shows the wrap
    // to the full stop.
    for (std::size_t i = 0; i <= punctuationCycle.size(); ++i) {
        sim.Press(vk::Numpad7);
        sim.Run(120);
        // Every press has to replace the pending mark; a length of 2 would mean that one was
        // committed and another begun. The assertion stops the test, as the collected string would
        // be useless from there on.
        ASSERT_EQ(sim.desktop.Field().Text().size(), 1u) << i;
        seen += sim.desktop.Field().Text();
        ASSERT_TRUE(sim.desktop.Field().HasSelection());
    }
    EXPECT_EQ(seen, std::string(punctuationCycle) + ".");
    // The marks in the field do not show how they were typed, so the key log is searched for a
    // Shift event.
    bool shiftUsed = false;
    for (const auto& e : sim.desktop.appEvents) {
        shiftUsed |= e.vk == vk::Shift;
    }
    EXPECT_TRUE(shiftUsed);
}

TEST(MultiTap, CommitAfter1500MsOfNoKey) {
    SimCore sim(kMultiTap);
    sim.Press(vk::Numpad9);
    // Brackets the limit from both sides: at 1400 ms the letter is still selected, at 1600 ms it
    // is committed and the caret stands after it.
    sim.Run(1400);
    EXPECT_EQ(sim.Field(), "[|d]");
    sim.Run(200);
    EXPECT_EQ(sim.Field(), "d|");
    EXPECT_EQ(sim.parts.state.tapState, 2);
}

TEST(MultiTap, TargetThatCannotSelectTypesTheFirstCharacterEveryTime) {
    SimCore sim(kMultiTap);
    // Cycling types over a selected letter. With neither selecting nor copying possible, three
    // presses of pad 8 must give three first letters, not one c.
    sim.desktop.Field().canSelect = false;
    sim.desktop.Win(sim.editor).canCopy = false;
    sim.PressKeys({vk::Numpad8, vk::Numpad8, vk::Numpad8}, 150);
    EXPECT_EQ(sim.desktop.Field().Text(), "aaa");
}

// Stands in for the dictionary side of word adding and keeps the words in the order they were
// handed over, so a test can check both which words came and when.
class RecordingAdder : public WordAdding {
  public:
    void AddWord(const std::string& word) override { words.push_back(word); }
    std::vector<std::string> words;
};

TEST(MultiTap, SpaceOffersTheWordWithAutoAddAndDotAddsIt) {
    Settings settings;
    // Settings are handed to the constructor of SimCore, so they are filled in before it.
    settings.autoAdd = 1;
    SimCore sim(kMultiTap, settings);
    RecordingAdder adder;
    sim.parts.multiTap.SetWordAdding(&adder);
    // The text is put in the field directly, not typed through the engine, so the word has to be
    // read from before the caret: "zorb", without "say ".
    sim.desktop.Field().Set("say zorb");
    sim.Press(vk::Numpad0);
    sim.Run(200);
    EXPECT_EQ(sim.Field(), "say zorb |");
    sim.desktop.Field().Set("say qux");
    // Unlike pad 0, the dot types nothing: the field stays "say qux" and the word alone is passed
    // on.
    sim.Press(vk::Decimal);
    sim.Run(200);
    EXPECT_EQ(sim.Field(), "say qux|");
    EXPECT_EQ(adder.words, (std::vector<std::string>{"zorb", "qux"}));
}

TEST(MultiTap, NoClipboardExtrasInOfficeAndTerminalWindows) {
    for (const char* cls : {"OpusApp", "XTerm", "Gnome-terminal", ""}) {
        Settings settings;
        settings.autoAdd = 1;
        SimCore sim(kMultiTap, settings);
        RecordingAdder adder;
        sim.parts.multiTap.SetWordAdding(&adder);
        sim.desktop.Win(sim.editor).className = cls;
        sim.desktop.clipboard.SetText("keep");
        // Counting changes catches a read that borrows the clipboard and puts "keep" back, which
        // comparing the text would miss.
        const auto changes = sim.desktop.clipboard.ChangeCount();
        sim.desktop.Field().Set("ab");
        // With autoAdd on, pad 0 would elsewhere offer "ab", pad + would change its case and the
        // dot would add it. Here the one visible effect left is the space.
        sim.PressKeys({vk::Add, vk::Decimal, vk::Numpad0}, 150);
        EXPECT_EQ(sim.Field(), "ab |") << cls;
        EXPECT_TRUE(adder.words.empty()) << cls;
        EXPECT_EQ(sim.desktop.clipboard.ChangeCount(), changes) << "clipboard untouched in " << cls;
    }
}

// In a terminal nothing is selected, copied or pasted: MultiTap cycles from memory.
TEST(MultiTap, TerminalCyclesWithoutEverSelectingOrCopying) {
    SimCore sim(kMultiTap);
    sim.desktop.Win(sim.editor).className = "XTerm";
    sim.desktop.Field().Set("ls ");
    sim.desktop.clipboard.SetText("keep");
    const auto changes = sim.desktop.clipboard.ChangeCount();
    // Three presses of pad 1 go p, q, r in place, then pad 4 starts a g. The field shows a bare
    // caret throughout, since the letter being cycled is not selected.
    sim.PressKeys({vk::Numpad1, vk::Numpad1, vk::Numpad1, vk::Numpad4}, 150);
    EXPECT_EQ(sim.Field(), "ls rg|");
    sim.Run(1600);
    EXPECT_EQ(sim.Field(), "ls rg|") << "the commit moves no cursor";
    // The wait before this ended the g, so pad 8 twice adds a b after it, and pad 7 three times
    // reaches the third mark, the question mark.
    sim.PressKeys({vk::Numpad8, vk::Numpad8, vk::Numpad7, vk::Numpad7, vk::Numpad7}, 150);
    EXPECT_EQ(sim.Field(), "ls rgb?|");
    EXPECT_EQ(sim.desktop.clipboard.ChangeCount(), changes);
    // The final text could be right even if the cursor had moved and come back, so the key log
    // itself is searched for C and the two arrows.
    for (const auto& e : sim.desktop.appEvents) {
        EXPECT_FALSE(e.vk == vk::KeyC || e.vk == vk::Left || e.vk == vk::Right) << e.vk;
    }
}

// A letter still pending (selected) when the focus moves to another window ends
// in its own window: committed there when the focus comes back by the keyboard,
// left as the user's click made it when a click brings the focus back.
struct FocusStep {
    // Only Pad uses the key below; the other steps leave it at 0.
    enum What { Pad, Away, Back, AltTab, ClickAway, ClickBack, Wait } what;
    int key = 0;
};

struct FocusCase {
    const char* name;
    std::vector<FocusStep> steps;
    std::string editor;  // the editor afterwards
};

class MultiTapFocus : public testing::TestWithParam<FocusCase> {};

TEST_P(MultiTapFocus, ThePendingLetterEndsInItsWindow) {
    SimCore sim(kMultiTap);
    sim.desktop.Field().Set("ab");
    const WindowId other = sim.desktop.AddWindow("Other");
    sim.PressKeys({vk::Numpad8, vk::Numpad8}, 150);
    // All cases start from this pending b. If it is not there, the steps would prove nothing, so
    // the test stops.
    ASSERT_EQ(sim.Field(), "ab[|b]");
    for (const FocusStep& step : GetParam().steps) {
        switch (step.what) {
            case FocusStep::Pad:
                sim.Press(step.key);
                sim.Run(150);
                break;
            case FocusStep::Away:
                sim.desktop.Focus(other);
                sim.Run(150);
                break;
            // No time runs after this, nor after ClickBack, so a following Pad step arrives before
            // the engine has had a moment to react to the return. The case
            // "next_key_at_once_after_coming_back" depends on it.
            case FocusStep::Back:
                sim.desktop.Focus(sim.editor);
                break;
            case FocusStep::AltTab:  // the switcher's chord is seen in the window it leaves
                sim.desktop.UserKeyDown(vk::Menu);
                sim.desktop.UserPress(vk::Tab, true);
                sim.Run(400);
                // Switches to whichever of the two windows is not in front, so the same step used
                // twice goes away and comes back. Alt is released after the switch and so is seen
                // in the window arrived at.
                sim.desktop.Focus(sim.desktop.ForegroundWindow() == other ? sim.editor : other);
                sim.desktop.UserKeyUp(vk::Menu);
                sim.Run(150);
                break;
            case FocusStep::ClickAway:  // seen before the focus moves
                // The button comes before the focus change, the order that lets the engine tell a
                // click from a keyboard switch.
                sim.desktop.UserButton();
                sim.desktop.Focus(other);
                sim.Run(150);
                break;
            case FocusStep::ClickBack:  // the click puts the caret at the start
                sim.desktop.UserButton();
                sim.desktop.Focus(sim.editor);
                // Has to follow the Focus call, because Field() is the field of the window in
                // front. Setting the same text with caret 0 also drops the selection.
                sim.desktop.Field().Set(sim.desktop.Field().Text(), 0);
                break;
            case FocusStep::Wait:
                sim.Run(1600);
                break;
        }
    }
    // Gives a commit that is due on return time to finish. The focus is then set without running
    // the clock, only so that Field() reads the editor even when a case ends elsewhere.
    sim.Run(400);
    sim.desktop.Focus(sim.editor);
    EXPECT_EQ(sim.Field(), GetParam().editor);
}

using S = FocusStep;

// Coming back by keyboard must leave the b in the text exactly once. For "abb[|t]" it has to be
// committed before the t is typed, or the t would replace the selected b. After a click the caret
// belongs to the user: a late commit would move it away from "|abb".
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiTapFocus,
    testing::Values(
        // Back before its commit time: still pending, committed by its own timer.
        FocusCase{"back_at_once_commits_in_time", {{S::Away}, {S::Back}, {S::Wait}}, "abb|"},
        FocusCase{"commit_time_passes_elsewhere", {{S::Away}, {S::Wait}, {S::Back}}, "abb|"},
        FocusCase{"typing_elsewhere_then_back",
                  {{S::Away}, {S::Pad, vk::Numpad9}, {S::Pad, vk::Numpad9}, {S::Back}},
                  "abb|"},
        FocusCase{"next_key_at_once_after_coming_back",
                  {{S::Away}, {S::Back}, {S::Pad, vk::Numpad2}},
                  "abb[|t]"},
        FocusCase{"alt_tab_away_and_back", {{S::AltTab}, {S::AltTab}}, "abb|"},
        FocusCase{"click_away_then_keyboard_back", {{S::ClickAway}, {S::Back}}, "abb|"},
        FocusCase{"click_back_leaves_the_caret_where_clicked", {{S::Away}, {S::ClickBack}}, "|abb"},
        FocusCase{"click_away_click_back", {{S::ClickAway}, {S::ClickBack}}, "|abb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click that stays in the window placed the caret: nothing is sent after it.
TEST(MultiTap, AClickInItsOwnWindowSendsNothingAfterwards) {
    SimCore sim(kMultiTap);
    sim.desktop.Field().Set("ab");
    sim.PressKeys({vk::Numpad8}, 150);
    // The field holds "aba" with the last a pending, and the click puts the caret at 1. The 3000
    // ms run well past the commit time; a commit sent then would move the caret off "a|ba".
    sim.desktop.UserClick(1);
    sim.Run(3000);
    EXPECT_EQ(sim.Field(), "a|ba");
}

TEST(OfficeWindows, ListFileExtendsTheBuiltInList) {
    sim::SimClock clock;
    sim::SimDesktop desktop(clock);
    const WindowId w = desktop.AddWindow("MyTerm");
    OfficeWindows office(desktop);
    EXPECT_FALSE(office.IsOfficeWindow(w));
    // One name per line. The line with # and the section header are not names, and the spaces and
    // the carriage return around MyTerm are stripped. Names under [terminal] count as office
    // windows and as terminals.
    office.AddClasses("# mine\n[terminal]\n  MyTerm \r\nOther,Bad\n");
    EXPECT_TRUE(office.IsOfficeWindow(w));
    EXPECT_TRUE(office.IsTerminalWindow(w));
    // The class is looked up at every question, so renaming the window is enough to test another
    // name.
    desktop.Win(w).className = "Bad";
    EXPECT_FALSE(office.IsOfficeWindow(w)) << "a name with a comma is not taken";
    // The list is joined with commas, so a name containing one would read as two entries and "Bad"
    // would match.
    EXPECT_NE(office.ClassList().find("OMain,XLMAIN"), std::string::npos);
    desktop.Win(w).className = "XTerm";
    EXPECT_TRUE(office.IsTerminalWindow(w));
    // Being on the office list does not make a window a terminal; that is a narrower group.
    desktop.Win(w).className = "XLMAIN";
    EXPECT_FALSE(office.IsTerminalWindow(w));
}

}  // namespace
}  // namespace nq
