// The candidate strip of the keypad window: its rules on their own, then the strip
// following the keys typed on the simulated desktop and emptying when the word ends.
#include "dictionary/candidate_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using namespace vk;

// "a [b] c": the words in order, the marked one in brackets.
std::string Render(const std::vector<std::string>& words, int marked) {
    // With {"a", "b"} and a mark of 1 this gives "a [b]". An empty list gives "", which the tests
    // read as an empty strip.
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!out.empty()) {
            out += ' ';
        }
        // The index is cast to int so that a negative mark equals no position and leaves every
        // word without brackets.
        const bool mark = static_cast<int>(i) == marked;
        out += mark ? "[" + words[i] + "]" : words[i];
    }
    return out;
}

// One walk through the words: those before the shown one, the shown one, those after it, and the
// strip expected in Render's notation.
struct ArrangeCase {
    const char* name;
    std::vector<std::string> earlier;
    std::string shown;
    std::vector<std::string> next;
    std::string strip;
};

class ArrangeTest : public testing::TestWithParam<ArrangeCase> {};

// In these cases the strip has at most five places, with the next words served first but one place
// kept for an earlier word. With a b c before d and e f g after it, d takes one place, e f g three
// and c the last. When only g follows f, the places left over go to the earlier words c d e.
TEST_P(ArrangeTest, PutsTheWalkInOrderAroundTheMarkedWord) {
    const ArrangeCase& c = GetParam();
    const auto contents = CandidateStrip::Arrange({c.earlier, c.shown, c.next});
    EXPECT_EQ(Render(contents.words, contents.marked), c.strip);
    // The mark is negative exactly when there are no words, so a caller can test either one.
    EXPECT_EQ(contents.marked < 0, contents.words.empty());
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeTest,
    testing::Values(
        ArrangeCase{"nothing_shown", {"a"}, "", {"b"}, ""},
        ArrangeCase{"shown_alone", {}, "he", {}, "[he]"},
        ArrangeCase{"first_with_the_next_four", {}, "a", {"b", "c", "d", "e"}, "[a] b c d e"},
        ArrangeCase{
            "one_earlier_kept_in_sight", {"a", "b", "c"}, "d", {"e", "f", "g"}, "c [d] e f g"},
        ArrangeCase{"earlier_words_fill_a_short_walk",
                    {"a", "b", "c", "d", "e"},
                    "f",
                    {"g"},
                    "c d e [f] g"},
        ArrangeCase{"last_of_a_long_walk", {"a", "b", "c", "d", "e", "f"}, "g", {}, "c d e f [g]"},
        // The walk comes round: what it brings again is on the strip already.
        ArrangeCase{"round_to_the_start", {"a", "b"}, "c", {"a", "b", "c"}, "a b [c]"},
        // After a delete the text shows the typed letters, which pad * may bring again.
        ArrangeCase{"shown_word_comes_again", {}, "go", {"go", "good"}, "[go] good"}),
    [](const auto& info) { return std::string(info.param.name); });

// The priorities are all different among words sharing a first digit, so each expected order is
// unambiguous. good, home, gone and hoof share the key 4669, so only their priorities 7, 6, 5 and
// 4 order them.
const test::TempDictionary::Words kWords = {
    {"he", 40},  {"if", 35},  {"in", 30},    {"is", 28},  {"it", 26},
    {"his", 24}, {"him", 22}, {"hello", 10}, {"good", 7}, {"home", 6},
    {"gone", 5}, {"hoof", 4}, {".", 42},     {",", 41},   {"?", 40},
};

// Pressing keys on the simulated desktop; after each, the strip and the word in the text.
class StripTyping : public testing::Test {
  protected:
    // The new core is built before the old one is destroyed, and the dictionary is opened only
    // after that. It has to be open before InitPrediction, which sets up prediction on it.
    void Start(int mode) {
        sim = std::make_unique<test::SimCore>(mode);
        words.OpenInto(sim->parts.dictionary);
        sim->parts.prediction.InitPrediction();
    }
    // The simulated desktop runs on after the press, so that the strip and the field are looked at
    // once the key has taken effect.
    void Key(int k) {
        sim->Press(k);
        sim->Run(150);
    }
    std::string Strip() const { return Render(sim->view.candidates, sim->view.markedCandidate); }
    // The field's text, without caret and selection marks.
    std::string Text() {
        // A mark inside the word would defeat the comparison with the end of the text: "h[e]|" has
        // to read "he". Brackets and bars typed as text would be dropped as well.
        std::string text;
        for (char c : sim->Field()) {
            if (c != '[' && c != ']' && c != '|') {
                text += c;
            }
        }
        return text;
    }

    // Declared before sim and therefore destroyed after it, so the dictionary file object outlives
    // the core that has it open.
    test::TempDictionary words{kWords};
    std::unique_ptr<test::SimCore> sim;
};

struct Step {
    int key;
    std::string strip;
};

// The steps run in order on one core, so each expected strip depends on all the keys before it.
struct FollowCase {
    const char* name;
    int mode;
    std::vector<Step> steps;
};

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StripFollows : public StripTyping, public testing::WithParamInterface<FollowCase> {};

TEST_P(StripFollows, TheKeysAndMarksTheWordInTheText) {
    const FollowCase& c = GetParam();
    Start(c.mode);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        Key(c.steps[i].key);
        EXPECT_EQ(Strip(), c.steps[i].strip) << "after step " << i << ", text " << sim->Field();
        // A negative mark means no word is shown, so there is nothing to compare with the text.
        if (sim->view.markedCandidate >= 0) {
            const auto marked = static_cast<std::size_t>(sim->view.markedCandidate);
            // Words finished earlier may stand before the current one, hence the check of the end
            // only. at() throws if the mark lies beyond the words.
            EXPECT_TRUE(Text().ends_with(sim->view.candidates.at(marked)))
                << "after step " << i << ", text " << sim->Field();
        }
    }
}

// The first case follows the strip as it slides over seven words. At "is" it holds one earlier
// word and three later ones; at "it" only two later words remain, so two earlier ones fill up.
// Divide on the first word stays there, also after the walk has come round. In the second case
// "in" has the key 46, so the second 6 drops it and leaves the four words of 4669.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripFollows,
    testing::Values(
        // Level 4 offers he if in is it his him, in this order, round and round.
        FollowCase{"singletap_plus_walks_with_next_and_previous",
                   kSingleTapPlus,
                   {{Numpad4, "[he] if in is it"},
                    {Multiply, "he [if] in is it"},
                    {Multiply, "if [in] is it his"},
                    {Multiply, "in [is] it his him"},
                    {Multiply, "in is [it] his him"},
                    {Multiply, "in is it [his] him"},
                    {Divide, "in is [it] his him"},
                    {Multiply, "in is it [his] him"},
                    {Multiply, "in is it his [him]"},
                    {Multiply, "[he] if in is it"},
                    {Divide, "[he] if in is it"},
                    {Multiply, "he [if] in is it"},
                    {Divide, "[he] if in is it"}}},
        FollowCase{"singletap_plus_next_digit_narrows_the_words",
                   kSingleTapPlus,
                   {{Numpad4, "[he] if in is it"},
                    {Numpad6, "[in] good home gone hoof"},
                    {Multiply, "in [good] home gone hoof"},
                    {Numpad6, "[good] home gone hoof"}}},
        FollowCase{"singletap_walks_words_of_the_typed_length",
                   kSingleTap,
                   {{Numpad4, "[h]"},
                    {Numpad6, "[in]"},
                    {Numpad6, "[goo]"},
                    {Numpad9, "[good] home gone hoof"},
                    {Multiply, "good [home] gone hoof"},
                    {Multiply, "good home [gone] hoof"},
                    {Multiply, "good home gone [hoof]"},
                    {Divide, "good home [gone] hoof"},
                    {Divide, "good [home] gone hoof"},
                    {Multiply, "good home [gone] hoof"},
                    {Multiply, "good home gone [hoof]"},
                    {Multiply, "[good] home gone hoof"},
                    {Divide, "[good] home gone hoof"}}},
        FollowCase{"space_ends_the_word",
                   kSingleTapPlus,
                   {{Numpad4, "[he] if in is it"}, {Numpad0, ""}, {Numpad4, "[he] if in is it"}}},
        FollowCase{"a_mark_ends_the_word",
                   kSingleTapPlus,
                   {{Numpad4, "[he] if in is it"},
                    {Numpad7, ""},
                    {Multiply, ""},
                    {Numpad4, "[he] if in is it"}}},
        FollowCase{"deleting_the_last_letter_ends_the_word",
                   kSingleTap,
                   {{Numpad4, "[h]"},
                    {Numpad9, "[he] if"},
                    {Subtract, "[h]"},
                    {Numpad3, "[h?]"},  // no word fits: made up, nothing to walk to
                    {Subtract, "[h]"},
                    {Subtract, ""}}},
        FollowCase{"multitap_shows_nothing", kMultiTap, {{Numpad4, ""}, {Numpad9, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StripTyping, EmptiesWhenTheWordEndsAwayFromThePad) {
    struct Ending {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; the core
        // is handed to them.
        void (*end)(test::SimCore&);
    };
    const Ending endings[] = {
        {"mode change", [](test::SimCore& s) { s.Press(vk::NumLock); }},
        {"caret moved", [](test::SimCore& s) { s.Press(Left); }},
        {"click", [](test::SimCore& s) { s.desktop.UserClick(0); }},
        {"window change", [](test::SimCore& s) { s.desktop.Focus(s.desktop.AddWindow("Other")); }},
        {"dictionary changed", [](test::SimCore& s) { s.parts.prediction.ResetPrediction(); }},
    };
    for (const Ending& ending : endings) {
        // Each ending gets a fresh core, so nothing from the one before can empty the strip.
        Start(kSingleTapPlus);
        Key(Numpad4);
        Key(Numpad6);
        // The strip must be filled first, or finding it empty afterwards would prove nothing.
        ASSERT_EQ(Strip(), "[in] good home gone hoof") << ending.name;
        ending.end(*sim);
        sim->Run(300);
        EXPECT_EQ(Strip(), "") << ending.name;
    }
}

}  // namespace
}  // namespace nq
