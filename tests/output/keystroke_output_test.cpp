// Keystroke output and reading the text before the caret through the clipboard.
#include <gtest/gtest.h>

#include <optional>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using test::SimCore;

std::vector<std::pair<int, bool>> Keys(const std::vector<KeyEvent>& events) {
    std::vector<std::pair<int, bool>> out;
    for (const auto& e : events) {
        out.emplace_back(e.vk, e.down);
    }
    return out;
}

TEST(KeystrokeOutput, KeyEventsAndChords) {
    SimCore sim(kOff);
    auto& events = sim.desktop.appEvents;
    sim.parts.output.KeyPress(65, 0);
    EXPECT_EQ(Keys(events), (std::vector<std::pair<int, bool>>{{65, true}, {65, false}}));
    events.clear();
    sim.parts.output.KeyPress(321, 0);  // Shift + A needs a modifier: nothing is sent
    sim.parts.output.KeyPress(-1, 0);
    sim.parts.output.SendBackspaces(0);
    EXPECT_TRUE(events.empty());
    sim.parts.output.ShiftKeyPress(65, 0);
    EXPECT_EQ(Keys(events), (std::vector<std::pair<int, bool>>{
                                {16, true}, {65, true}, {65, false}, {16, false}}));
    events.clear();
    sim.parts.output.SendBackspaces(3);
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(sim.desktop.Field().Text(), "") << "a, A, then three Backspaces";
}

TEST(KeystrokeOutput, CapsLockIsLeftToTheApplication) {
    SimCore sim(kOff);
    sim.desktop.capsLock = true;
    sim.parts.output.TypeChar('c');
    EXPECT_EQ(sim.desktop.Field().Text(), "C");
    EXPECT_TRUE(sim.desktop.capsLock);
}

TEST(KeystrokeOutput, ForegroundChangedIsTrueOnFirstCallAndOnChange) {
    SimCore sim(kOff);
    EXPECT_TRUE(sim.parts.output.ForegroundChanged());
    EXPECT_FALSE(sim.parts.output.ForegroundChanged());
    sim.desktop.Focus(sim.desktop.AddWindow("Other"));
    EXPECT_TRUE(sim.parts.output.ForegroundChanged());
}

struct ReadCase {
    const char* name;
    std::string text;
    std::size_t caret;
    bool oneChar;
    std::optional<std::string> expected;  // empty: not known
    std::string field;                    // afterwards, caret as |
};

const std::vector<ReadCase> kReadCases{
    ReadCase{"char", "ab", 2, true, "b", "ab|"},
    ReadCase{"char_mid_text", "abcd", 2, true, "b", "ab|cd"},
    ReadCase{"space_before_caret", "a ", 2, true, "", "a |"},
    ReadCase{"start_of_text", "", 0, true, std::nullopt, "|"},
    ReadCase{"start_of_text_with_text_after", "xyz", 0, true, std::nullopt, "|xyz"},
    ReadCase{"word_at_start_of_text", "xyz", 0, false, std::nullopt, "|xyz"},
    ReadCase{"word", "hello wor", 9, false, "wor", "hello wor|"},
    ReadCase{"word_mid_text", "hello wor ld", 9, false, "wor", "hello wor| ld"},
    ReadCase{"word_after_space", "hello ", 6, false, "hello ", "hello |"},
    ReadCase{"word_before_a_line_break", "one two\nthree", 7, false, "two", "one two|\nthree"}};

class ReadBeforeCaret : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadBeforeCaret, ReadsAndLeavesCaretAndClipboard) {
    const ReadCase& c = GetParam();
    SimCore sim(kOff);
    const ClipboardContent user{
        {{"image/png", std::string("\x89PNG\0data", 9)}, {"text/plain", "users text"}}};
    sim.desktop.clipboard.SetContent(user);
    sim.desktop.Field().Set(c.text, c.caret);
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(c.oneChar), c.expected);
    EXPECT_EQ(sim.Field(), c.field);
    EXPECT_EQ(sim.desktop.clipboard.Content(), user) << "every format the user had is back";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBeforeCaret, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBeforeCaretTiming, WaitsForACopyThatLandsLate) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetCopyDelay(20);
    sim.desktop.Field().Set("hello wor");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), "wor");
    EXPECT_EQ(sim.Field(), "hello wor|");
}

TEST(ReadBeforeCaretTiming, ClipboardHeldByAnotherProgramGivesUpWithinHalfASecond) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.clipboard.HoldUntil(1'000'000);  // never lets go
    sim.desktop.Field().Set("ab");
    const auto start = sim.clock.NowMs();
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(true), std::nullopt);
    EXPECT_LE(sim.clock.NowMs() - start, 600);
    EXPECT_EQ(sim.Field(), "ab|") << "nothing is selected while the clipboard is not ours";
    sim.desktop.clipboard.HoldUntil(0);
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine") << "the user's clipboard was never touched";
}

TEST(ReadBeforeCaretTiming, ClipboardBusyForAMomentIsWaitedFor) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.clipboard.HoldUntil(50);
    sim.desktop.Field().Set("ab");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(true), "b");
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine");
}

TEST(ReadBeforeCaretTiming, TargetThatCannotCopyReadsNothingKnown) {
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).canCopy = false;
    sim.desktop.Field().Set("ab");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(true), std::nullopt);
}

// A copy that lands after the read gave up leaves the word selected and the copied
// text on the clipboard: the next step puts both right before it sends anything.
TEST(ReadBeforeCaretTiming, ACopyLandingTooLateIsSettledBeforeTheNextStep) {
    SimCore sim(kOff);
    const ClipboardContent user{{{"text/plain", "users text"}}};
    sim.desktop.clipboard.SetContent(user);
    sim.desktop.clipboard.SetCopyDelay(KeystrokeOutput::kCopyWaitMs + 100);
    sim.desktop.Field().Set("hello wor");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), std::nullopt);
    EXPECT_EQ(sim.Field(), "hello [|wor]");
    sim.parts.output.Settle();
    EXPECT_EQ(sim.Field(), "hello wor|");
    EXPECT_EQ(sim.desktop.clipboard.Content(), user);
    sim.parts.output.Settle();
    EXPECT_EQ(sim.Field(), "hello wor|") << "settled once only";
}

// A busy application's copy may take longer than usual: it is waited for while the
// application is seen at work, and only then.
TEST(ReadBeforeCaretTiming, ASlowCopyIsWaitedForWhileTheApplicationIsSeenBusy) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetCopyDelay(KeystrokeOutput::kCopyWaitMs + 200);
    sim.desktop.Win(sim.editor).busyUntilMs = sim.clock.NowMs() + 500;
    sim.desktop.Field().Set("hello wor");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), "wor");
    EXPECT_EQ(sim.Field(), "hello wor|");
    // Seen idle, nothing more is coming: the read gives up as soon as usual.
    sim.desktop.Win(sim.editor).busyUntilMs = -1;
    sim.desktop.Field().Set("say hello");
    const auto start = sim.clock.NowMs();
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), std::nullopt);
    EXPECT_LT(sim.clock.NowMs() - start, KeystrokeOutput::kCopyWaitMs + 200);
}

// An application that empties the clipboard in its copy instead of copying into it:
// a copy made again reads the word; one that empties it again reads nothing, and
// neither leaves the word selected nor the user's clipboard empty.
TEST(ReadBeforeCaretTiming, ACopyThatEmptiedTheClipboardIsMadeOnceMore) {
    const ClipboardContent user{{{"text/plain", "users text"}}};
    for (const int emptying : {1, 2}) {
        SimCore sim(kOff);
        sim.desktop.clipboard.SetContent(user);
        sim.desktop.clipboard.SetCopyDelay(20);
        sim.desktop.clipboard.EmptyOnNextCopies(emptying);
        sim.desktop.Field().Set("hello wor");
        EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false),
                  emptying == 1 ? std::optional<std::string>("wor") : std::string())
            << emptying;
        sim.parts.output.Settle();
        EXPECT_EQ(sim.Field(), "hello wor|") << emptying;
        EXPECT_EQ(sim.desktop.clipboard.Content(), user) << emptying;
    }
}

TEST(SelectWordBeforeCaret, LeavesTheWordSelectedAndTheClipboardAsItWas) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.Field().Set("say hello");
    EXPECT_EQ(sim.parts.output.SelectWordBeforeCaret(), "hello");
    EXPECT_EQ(sim.Field(), "say [|hello]");
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine");
}

// A window whose selection is read without a copy: the same answers and the same
// caret as with a copy, and the clipboard never borrowed.
class ReadSelectedBeforeCaret : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSelectedBeforeCaret, ReadsWithoutTheClipboard) {
    const ReadCase& c = GetParam();
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).selectionReadable = true;
    sim.desktop.clipboard.SetText("users text");
    const auto changes = sim.desktop.clipboard.ChangeCount();
    sim.desktop.Field().Set(c.text, c.caret);
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(c.oneChar), c.expected);
    EXPECT_EQ(sim.Field(), c.field);
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "users text");
    if (c.expected && !c.expected->empty()) {
        EXPECT_EQ(sim.desktop.clipboard.ChangeCount(), changes) << "the clipboard was not borrowed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSelectedBeforeCaret, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSelectedBeforeCaret, AWordToTypeOverStaysSelected) {
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).selectionReadable = true;
    sim.desktop.Field().Set("say hello");
    EXPECT_EQ(sim.parts.output.SelectWordBeforeCaret(), "hello");
    EXPECT_EQ(sim.Field(), "say [|hello]");
}

// The window says that nothing is selected, or does not answer in time: a copy
// finds what stands selected.
TEST(ReadSelectedBeforeCaret, ASelectionTheWindowDoesNotShowIsCopied) {
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).selectionReadable = true;
    sim.desktop.clipboard.selection = [] { return std::optional<std::string>(""); };
    sim.desktop.clipboard.SetText("users text");
    sim.desktop.Field().Set("say hello");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), "hello");
    EXPECT_EQ(sim.Field(), "say hello|");
    sim.desktop.clipboard.selectionSilent = true;
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(true), "o");
    EXPECT_EQ(sim.Field(), "say hello|");
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "users text");
}

// Neither the window nor the clipboard answers: what was selected may stand, and
// the next step collapses it once the window answers.
TEST(ReadSelectedBeforeCaret, ASelectionLeftUnknownIsSettledBeforeTheNextStep) {
    SimCore sim(kOff);
    sim.desktop.Win(sim.editor).selectionReadable = true;
    sim.desktop.clipboard.selectionSilent = true;
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.clipboard.HoldUntil(1'000'000);
    sim.desktop.Field().Set("hello wor");
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(false), std::nullopt);
    EXPECT_EQ(sim.Field(), "hello [|wor]");
    sim.desktop.clipboard.selectionSilent = false;
    sim.parts.output.Settle();
    EXPECT_EQ(sim.Field(), "hello wor|");
    sim.parts.output.Settle();
    EXPECT_EQ(sim.Field(), "hello wor|") << "settled once only";

    // A character known to stand before the caret is collapsed at once.
    sim.desktop.clipboard.selectionSilent = true;
    EXPECT_EQ(sim.parts.output.ReadBeforeCaret(true, true), "");
    EXPECT_EQ(sim.Field(), "hello wor|");
}

// Shift+Right undoes the selection exactly, in every toolkit; a plain Right moves
// from the selection's start in some. Text that may not step one character per
// byte collapses with Right, never one step too far.
TEST(CollapseSelection, StepsBackToTheEndOfTheSelection) {
    SimCore sim(kOff);
    sim.desktop.Field().Set("one two three");
    sim.desktop.Field().Select(7, 4);
    sim.parts.output.CollapseSelection("two");
    EXPECT_EQ(sim.Field(), "one two| three");
    sim.desktop.Field().Select(7, 4);
    sim.parts.output.CollapseSelection("t\xc3\xa9o");
    EXPECT_EQ(sim.Field(), "one two| three");
}

}  // namespace
}  // namespace nq
