/*
 * Drives a whole input session through key events and checks what a text field ends up with. A key
 * goes from Press to the session, the simulated clock then runs, and the session answers by
 * changing the preedit or the text of the field, which the tests read directly. StartIn must come
 * first in each test, since it writes the settings and builds the session. Tests that run in
 * rounds end their session and start again with a fresh field, but keep one dictionary.
 */
#include "ime/ime_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ime/field_client.h"
#include "keys/type_modes.h"
#include "platform/sim/sim_clock.h"
#include "settings/settings_file.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

constexpr std::uint32_t kKp0 = 0xffb0;
constexpr std::uint32_t kKpMultiply = 0xffaa;
constexpr std::uint32_t kKpSubtract = 0xffad;
constexpr std::uint32_t kKpLeft = 0xff96;  // pad 4 with NumLock off
constexpr std::uint32_t kBackSpace = 0xff08;
constexpr std::uint32_t kLetterX = 'x';

class ImeSessionTest : public ::testing::Test {
  protected:
    // The mode reaches the session only through the settings file, so the file has to be saved
    // before the session is started. All paths lie in the temporary dictionary's folder.
    void StartIn(int mode, int fastDelete = 0) {
        Settings stored{255, mode, 0, 0, 0, fastDelete, 0, 0, 0};
        ASSERT_TRUE(SaveSettings(stored, dictionary.Folder() / "me.dat", nullptr));
        session.emplace(field, clock,
                        ProgramFiles{dictionary.Folder() / "me.dat", dictionary.File(),
                                     dictionary.Folder() / "no-factory.dat",
                                     dictionary.Folder() / "classes.txt"});
        session->Start();
        session->FocusIn(1);
    }
    // Presses and lets go of a key, then lets the engine type it.
    bool Press(std::uint32_t keysym, std::uint32_t modifiers = ime_mod::NumLock) {
        const bool taken = session->ProcessKey(keysym, true, modifiers);
        session->ProcessKey(keysym, false, modifiers);
        // Long enough for the engine to type, yet far shorter than the 1600 the tests use to
        // outwait a multi-tap letter, so repeated presses of a key still count as taps on one
        // letter.
        clock.RunFor(20);
        return taken;
    }
    // Takes digits, '*' and '-' only: anything else falls into the last branch, where the distance
    // from '0' would give a wrong key code. '4' gives 0xffb0 + 4 = 0xffb4.
    void Pad(const std::string& digits) {
        for (char d : digits) {
            if (d == '*') {
                Press(kKpMultiply);
            } else if (d == '-') {
                Press(kKpSubtract);
            } else {
                Press(kKp0 + static_cast<std::uint32_t>(d - '0'));
            }
        }
    }

    // "if" and "he" are both keyed 49, and 495 is "gel" as well as the start of "hello", so the
    // tests can tell a walk through candidates from a plain spelling.
    test::TempDictionary dictionary{
        {{"hello", 50}, {"world", 40}, {"if", 30}, {"he", 20}, {"gel", 5}}};
    sim::SimClock clock;
    FieldClient field;
    // Declared last and so destroyed first, while the field, the clock and the dictionary it works
    // with still exist.
    std::optional<ImeSession> session;
};

TEST_F(ImeSessionTest, SingleTapKeepsTheWordAsPreeditUntilSpaceCommitsIt) {
    StartIn(kSingleTap);
    Pad("4955");
    EXPECT_EQ(field.text, "") << "nothing is in the text while the word is under way";
    EXPECT_EQ(field.Shown().substr(0, 4), "hell");
    // The 6 adds the "o" and the 0 commits the word together with one blank.
    Pad("60");
    EXPECT_EQ(field.text, "hello ");
    EXPECT_EQ(field.preedit, "");
    Pad("36159");
    EXPECT_EQ(field.Shown(), "hello world");
    EXPECT_FALSE(field.candidates.empty()) << "the candidate list follows the word";
    Pad("0");
    EXPECT_EQ(field.text, "hello world ");
}

TEST_F(ImeSessionTest, NextCandidateChangesOnlyThePreedit) {
    StartIn(kSingleTap);
    field.Place("say ");
    Pad("49");
    const std::string first = field.preedit;
    Pad("*");
    EXPECT_NE(field.preedit, first);
    EXPECT_EQ(field.text, "say ") << "the user's text is never touched by the walk";
}

TEST_F(ImeSessionTest, SingleTapPlusMarksTheProposedRest) {
    StartIn(kSingleTapPlus);
    Pad("4955");
    EXPECT_EQ(field.preedit, "hello");
    // Four keys were pressed for a word of five letters, so 5 - 4 = 1 letter is the engine's
    // proposal.
    EXPECT_EQ(field.marked, 1) << "the completion is marked";
    EXPECT_EQ(field.text, "");
    Pad("0");
    EXPECT_EQ(field.preedit, "");
    EXPECT_EQ(field.text, "hello ") << "accepted with its completion, as it was shown";
}

TEST_F(ImeSessionTest, BackspaceMidWordShortensThePreedit) {
    StartIn(kSingleTap);
    field.Place("The ");
    Pad("49556-");
    EXPECT_EQ(field.Shown(), "The hell");
    EXPECT_EQ(field.text, "The ");
}

// After a word and its blank, Backspace deletes the blank in the application and the
// word before the caret is under way again, whether or not the application tells the
// engine its text.
TEST_F(ImeSessionTest, BackspaceAfterAWordResumesIt) {
    enum class Field { kSurrounding, kNone, kShortOfTheBlank };
    // With kNone the field never reports its text, so the engine has only its own commits to go
    // by. With kShortOfTheBlank the report lacks the blank that is really there; trusting it would
    // put the deletion one character off.
    for (const Field kind : {Field::kSurrounding, Field::kNone, Field::kShortOfTheBlank}) {
        SCOPED_TRACE(static_cast<int>(kind));
        field = FieldClient{};
        field.givesSurrounding = kind != Field::kNone;
        field.dropsTrailingBlanks = kind == Field::kShortOfTheBlank;
        StartIn(kSingleTap);
        Pad("495560");
        ASSERT_EQ(field.text, "hello ");
        EXPECT_TRUE(Press(kBackSpace)) << "the engine takes Backspace after its own word";
        EXPECT_EQ(field.Shown(), "hello");
        Pad("-");
        EXPECT_EQ(field.Shown(), "hell");
        Pad("0");
        EXPECT_EQ(field.text, "hell ") << "no character of the user's is lost";
        Pad("36159");
        EXPECT_EQ(field.Shown(), "hell world");
        // This time no blank was typed, so Backspace shortens the word itself: "world" loses "d"
        // and "l" and leaves "wor".
        EXPECT_TRUE(Press(kBackSpace));
        EXPECT_TRUE(Press(kBackSpace));
        Pad("0");
        EXPECT_EQ(field.text, "hell wor ");
        if (kind != Field::kNone) {
            // The word resumed is the whole word before the caret: the case key takes
            // all of it, and none of the letters before it.
            Pad("49556");
            Press(0xffab);  // pad +
            Pad("0");
            EXPECT_TRUE(Press(kBackSpace));
            // The second step of the case cycle: the first made "hello" into "Hello", this one
            // makes the resumed word "HELLO".
            Press(0xffab);
            Pad("0");
            EXPECT_EQ(field.text, "hell wor HELLO ");
        }
        // The session has to end before the next round replaces the field's contents and the
        // settings file.
        session.reset();
    }
}

TEST_F(ImeSessionTest, MultiTapLetterWaitsAsPreeditAndCommitsOnItsTimeout) {
    StartIn(kMultiTap);
    field.Place("o");
    Pad("44");
    EXPECT_EQ(field.preedit, "h");
    EXPECT_EQ(field.marked, 1);
    EXPECT_EQ(field.text, "o");
    clock.RunFor(1600);
    EXPECT_EQ(field.preedit, "");
    EXPECT_EQ(field.text, "oh");
    // Two letters on different keys: the first 9 ends the wait for "h", which goes into the text
    // at once, and only "e" is left for the timeout.
    Pad("4499");
    clock.RunFor(1600);
    EXPECT_EQ(field.text, "ohhe");
}

// A click in the field (the application resets the engine) or a focus change ends the
// word where it stands: committed once, by the engine or by the framework.
TEST_F(ImeSessionTest, ResetKeepsTheWordAsShownAndNeverTwice) {
    for (const bool byClient : {false, true}) {
        SCOPED_TRACE(byClient ? "the framework commits" : "the engine commits");
        field = FieldClient{};
        StartIn(kSingleTap);
        field.Place("The quick brown fox");
        field.caret = 9;  // after "The quick"
        Pad("0495");
        const std::string shown = field.Shown();
        // Here the test plays the framework: it puts the preedit into the text itself, and
        // Reset(true) tells the engine that this is done. A second commit would show as a changed
        // text below.
        if (byClient) {
            field.Commit(field.preedit);
            field.preedit.clear();
        }
        session->Reset(byClient);
        EXPECT_EQ(field.Shown(), shown);
        // The caret is now away from the old word. If the engine still held that word, the next
        // key could replace or delete text that is not its own.
        field.caret = field.text.size();
        Pad("8");
        EXPECT_EQ(field.text.substr(0, shown.size()), shown) << "the text before is whole";
        session.reset();
    }
}

TEST_F(ImeSessionTest, AKeyTheEngineDoesNotTakeCommitsTheWordFirst) {
    StartIn(kSingleTap);
    Pad("495");
    EXPECT_FALSE(Press(kLetterX, ime_mod::NumLock));
    EXPECT_EQ(field.preedit, "");
    // No blank follows, unlike a commit by pad 0, and the "x" is absent because the field receives
    // only what the engine sends.
    EXPECT_EQ(field.text, "gel") << "the word stays in the text before the application's key";
}

TEST_F(ImeSessionTest, PadKeysCountByPlaceWhateverNumLockSays) {
    StartIn(kSingleTap);
    EXPECT_TRUE(Press(kKpLeft, 0));
    EXPECT_EQ(field.Shown(), "i") << "pad 4: g, h or i, and \"if\" leads";
}

TEST_F(ImeSessionTest, NumbersTypesDigitsAndOffLetsThePadThrough) {
    StartIn(kNumbers);
    // The refused key leaves nothing in the field, so the single "4" checked below comes from the
    // NumLock-off press alone.
    EXPECT_FALSE(Press(kKp0 + 4)) << "with NumLock on the application types the digit";
    EXPECT_TRUE(Press(kKpLeft, 0));
    EXPECT_EQ(field.text, "4");
    session->SetMode(kOff);
    EXPECT_EQ(field.mode, kOff);
    EXPECT_FALSE(Press(kKp0 + 4));
    EXPECT_FALSE(Press(kKpLeft, 0));
    EXPECT_EQ(field.text, "4");
}

TEST_F(ImeSessionTest, ChordsAndFunctionKeysAreTheApplications) {
    StartIn(kSingleTap);
    EXPECT_FALSE(Press(0xffab, ime_mod::NumLock | ime_mod::Control)) << "Ctrl+pad + zooms";
    EXPECT_FALSE(Press(0xffc9)) << "F12 does not end an input method";
    // Still taken, so neither the chord nor F12 has switched the engine off.
    EXPECT_TRUE(Press(kKp0 + 4));
}

// pad + changes the case of the word under way in its preedit, and of the word before
// the caret in the text, taking it back by Backspace and committing it anew.
TEST_F(ImeSessionTest, CaseKeyCyclesTheWordUnderWayAndTheOneBeforeTheCaret) {
    StartIn(kSingleTap);
    field.Place("say ");
    Pad("49556");
    Press(0xffab);  // pad +
    EXPECT_EQ(field.Shown(), "say Hello");
    EXPECT_EQ(field.text, "say ");
    Pad("0");
    Press(kBackSpace);  // "Hello" is under way again
    Press(0xffab);
    Pad("0");
    EXPECT_EQ(field.text, "say HELLO ");
    Press(kBackSpace);
    // The reset commits "HELLO" without a blank. The case key must then find the word in the
    // surrounding text, and the cycle closes: hello, Hello, HELLO, hello.
    session->Reset(false);  // the caret moved: nothing is under way
    Press(0xffab);
    EXPECT_EQ(field.Shown(), "say hello");
    Pad("0");
    EXPECT_EQ(field.text, "say hello ");
}

TEST_F(ImeSessionTest, AddWordKeyLearnsTheWordBeforeTheCaret) {
    for (const bool surrounding : {true, false}) {
        SCOPED_TRACE(surrounding ? "surrounding text" : "none given");
        field = FieldClient{};
        field.givesSurrounding = surrounding;
        StartIn(kMultiTap);
        Pad("88");  // b
        // Each letter must be committed before the next key, or the word before the caret would be
        // incomplete when it is added.
        clock.RunFor(1600);
        Pad("2");  // t
        clock.RunFor(1600);
        Pad("9");  // d
        clock.RunFor(1600);
        Press(0xffae);  // pad .
        clock.RunFor(100);
        EXPECT_EQ(field.text, "btd");
        session->SetMode(kSingleTap);
        // The 0 sets a blank after "btd", and 829 are the keys of b, t and d. None of the
        // fixture's five words has these keys.
        Pad("0829");
        EXPECT_EQ(field.Shown(), "btd btd") << "the added word is offered first";
        session.reset();
    }
}

}  // namespace
}  // namespace nq
