// Keystroke output and reading the text before the caret through the clipboard.
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"

namespace nq {
namespace {

using test::SimCore;

// Drops everything but key code and direction and keeps the order, so a test can compare a whole
// event sequence with a literal list.
std::vector<std::pair<int, bool>> Keys(const std::vector<KeyEvent>& events) {
    std::vector<std::pair<int, bool>> out;
    for (const auto& e : events) {
        out.emplace_back(e.vk, e.down);
    }
    return out;
}

TEST(KeystrokeOutput, KeyEventsAndChords) {
    SimCore sim(kOff);
    // A reference to the desktop's own log, so clear() below empties the log itself and the next
    // check sees new events alone.
    auto& events = sim.desktop.appEvents;
    sim.core.output.KeyPress(65, 0);
    EXPECT_EQ(Keys(events), (std::vector<std::pair<int, bool>>{{65, true}, {65, false}}));
    events.clear();
    // 321 is 256 + 65: key 65 with the Shift bit set above the low byte.
    sim.core.output.KeyPress(321, 0);  // Shift + A needs a modifier: nothing is sent
    sim.core.output.KeyPress(-1, 0);
    sim.core.output.SendBackspaces(0);
    EXPECT_TRUE(events.empty());
    // Shift must go down before the key and come up after it, or the application would see a plain
    // 65.
    sim.core.output.ShiftKeyPress(65, 0);
    EXPECT_EQ(Keys(events), (std::vector<std::pair<int, bool>>{
                                {16, true}, {65, true}, {65, false}, {16, false}}));
    events.clear();
    // Three presses make six events, a down and an up for each. The field holds two characters, so
    // the third Backspace meets an empty field and changes nothing.
    sim.core.output.SendBackspaces(3);
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(sim.desktop.Field().Text(), "") << "a, A, then three Backspaces";
}

TEST(KeystrokeOutput, CapsLockIsLeftToTheApplication) {
    SimCore sim(kOff);
    sim.desktop.capsLock = true;
    sim.core.output.TypeChar('c');
    EXPECT_EQ(sim.desktop.Field().Text(), "C");
    EXPECT_TRUE(sim.desktop.capsLock);
}

TEST(KeystrokeOutput, ForegroundChangedIsTrueOnFirstCallAndOnChange) {
    SimCore sim(kOff);
    // Asking also remembers the window: the first call has nothing to compare with and reports a
    // change, the second finds the same window, and the new focus makes it true again.
    EXPECT_TRUE(sim.core.output.ForegroundChanged());
    EXPECT_FALSE(sim.core.output.ForegroundChanged());
    sim.desktop.Focus(sim.desktop.AddWindow("Other"));
    EXPECT_TRUE(sim.core.output.ForegroundChanged());
}

struct ReadCase {
    const char* name;
    std::string text;
    std::size_t caret;
    bool oneChar;
    std::string expected;
    std::string field;  // afterwards, caret as |
};

class ReadBeforeCaret : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadBeforeCaret, ReadsAndLeavesCaretAndClipboard) {
    const ReadCase& c = GetParam();
    SimCore sim(kOff);
    // The length 9 is passed because the data contains a NUL; built from the bare literal, the
    // string would end after the first four bytes.
    const ClipboardContent user{
        {{"image/png", std::string("\x89PNG\0data", 9)}, {"text/plain", "users text"}}};
    sim.desktop.clipboard.SetContent(user);
    sim.desktop.Field().Set(c.text, c.caret);
    // The read borrows the selection and the clipboard, so the caret and the clipboard content are
    // checked as well as the returned text.
    EXPECT_EQ(sim.core.output.ReadBeforeCaret(c.oneChar), c.expected);
    EXPECT_EQ(sim.Field(), c.field);
    EXPECT_EQ(sim.desktop.clipboard.Content(), user) << "every format the user had is back";
}

// A single character that is a space reads as empty, yet a word read just after a space returns
// the word with that space: "hello " at caret 6 gives "hello ".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBeforeCaret,
    testing::Values(ReadCase{"char", "ab", 2, true, "b", "ab|"},
                    ReadCase{"char_mid_text", "abcd", 2, true, "b", "ab|cd"},
                    ReadCase{"space_before_caret", "a ", 2, true, "", "a |"},
                    ReadCase{"start_of_text", "", 0, true, "", "|"},
                    ReadCase{"start_of_text_with_text_after", "xyz", 0, false, "", "|xyz"},
                    ReadCase{"word", "hello wor", 9, false, "wor", "hello wor|"},
                    ReadCase{"word_mid_text", "hello wor ld", 9, false, "wor", "hello wor| ld"},
                    ReadCase{"word_after_space", "hello ", 6, false, "hello ", "hello |"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadBeforeCaretTiming, WaitsForACopyThatLandsLate) {
    SimCore sim(kOff);
    // The copied text arrives 20 ms after the request, so a read that looked at the clipboard at
    // once would miss "wor".
    sim.desktop.clipboard.SetCopyDelay(20);
    sim.desktop.Field().Set("hello wor");
    EXPECT_EQ(sim.core.output.ReadBeforeCaret(false), "wor");
    EXPECT_EQ(sim.Field(), "hello wor|");
}

TEST(ReadBeforeCaretTiming, ClipboardHeldByAnotherProgramGivesUpWithinHalfASecond) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.clipboard.HoldUntil(1'000'000);  // never lets go
    sim.desktop.Field().Set("ab");
    // Measured on the simulated clock; the bound of 600 leaves 100 ms over the half second for the
    // rest of the read.
    const auto start = sim.clock.NowMs();
    EXPECT_EQ(sim.core.output.ReadBeforeCaret(true), "");
    EXPECT_LE(sim.clock.NowMs() - start, 600);
    EXPECT_EQ(sim.Field(), "ab|") << "the selection made for the read is taken away";
    sim.desktop.clipboard.HoldUntil(0);
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine") << "the user's clipboard was never touched";
}

TEST(ReadBeforeCaretTiming, ClipboardBusyForAMomentIsWaitedFor) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    // Short enough to wait out: the read succeeds once the hold ends, and still puts "mine" back.
    sim.desktop.clipboard.HoldUntil(50);
    sim.desktop.Field().Set("ab");
    EXPECT_EQ(sim.core.output.ReadBeforeCaret(true), "b");
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine");
}

TEST(ReadBeforeCaretTiming, TargetThatCannotCopyReadsNothing) {
    SimCore sim(kOff);
    // No copy ever arrives here, so the read has to end with an empty result and still remove its
    // selection.
    sim.desktop.Win(sim.editor).canCopy = false;
    sim.desktop.Field().Set("ab");
    EXPECT_EQ(sim.core.output.ReadBeforeCaret(true), "");
    EXPECT_EQ(sim.Field(), "ab|");
}

TEST(ClipboardExchange, PastesTheSelectionOverItselfToCollapseIt) {
    SimCore sim(kOff);
    sim.desktop.clipboard.SetText("mine");
    sim.desktop.Field().Set("hello");
    // Covers "lo". Pasting the same two letters over it leaves the text as it was and the caret
    // behind them, at 5.
    sim.desktop.Field().Select(3, 5);
    EXPECT_EQ(sim.core.output.ClipboardExchange(true), "lo");
    EXPECT_EQ(sim.Field(), "hello|");
    EXPECT_EQ(sim.desktop.clipboard.GetText(), "mine");
}

}  // namespace
}  // namespace nq
