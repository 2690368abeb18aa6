// The program as its users meet it: a real editor, keys from the keyboard, the
// text that ends up in the editor.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "e2e/program_fixture.h"

namespace nq::test {
namespace {

using NumquillTest = ProgramTest;

// A MultiTap letter: the key pressed as many times as the letter's place on it,
// then the wait that commits it.
constexpr int kCommitMs = 1700;

TEST_F(NumquillTest, MultiTapTypesLettersAndCyclesPunctuation) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(Keys({"KP4", "KP4"}));  // h
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"KP4", "KP4", "KP4"}));  // i
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"KP7", "KP7", "KP7"}));  // . , ?
    Settle(kCommitMs);
    EXPECT_EQ(Text(), "hi?");
}

TEST_F(NumquillTest, SingleTapPlusCompletesAWordThatSpaceAccepts) {
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    // h e l l shows hell|o with the o ahead, selected; Space takes the whole word.
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5", "KP5", "KP0"}));
    ASSERT_TRUE(Keys({"KP3", "KP6", "KP1", "KP5", "KP9", "KP0"}));  // work, world
    Settle();
    EXPECT_EQ(Text(), "hello world ");
}

TEST_F(NumquillTest, SingleTapOffersTheNextCandidate) {
    ASSERT_TRUE(StartProgram(kSingleTap));
    ASSERT_TRUE(Keys({"KP2", "KP4", "KP9"}));  // "the"
    ASSERT_TRUE(Keys({"KPMU", "KP0"}));        // the next word of the same keys
    Settle();
    EXPECT_EQ(Text(), "tie ");
}

TEST_F(NumquillTest, PadDecimalAddsAMadeUpWordThatSingleTapThenTypes) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    // q u i b: four letters on four keys, so none has to wait for the one before.
    ASSERT_TRUE(Keys({"KP1", "KP1", "KP2", "KP2", "KP4", "KP4", "KP4", "KP8", "KP8"}));
    Settle(kCommitMs);
    ASSERT_TRUE(Keys({"KPDL", "KP0"}));  // add the word before the caret, then a space
    ASSERT_TRUE(Keys({"NMLK"}, 300));    // on to SingleTap
    ASSERT_TRUE(Keys({"KP1", "KP2", "KP4", "KP8", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "quib quib ");
}

TEST_F(NumquillTest, ImageOnTheClipboardSurvivesTheReadBacks) {
    std::string image = "\x89PNG\r\n\x1a\n";
    std::mt19937 random(11);
    for (int i = 0; i < 300 * 1024; ++i) {
        image += static_cast<char>(random() & 0xff);
    }
    ASSERT_TRUE(session->WriteClipboard(image, "image/png"));
    ASSERT_TRUE(StartProgram(kMultiTap));
    // Each further press on a key reads the pending letter back through the clipboard.
    ASSERT_TRUE(Keys({"KP4", "KP4", "KP4"}));
    Settle(kCommitMs);
    const auto back = session->ReadClipboard("image/png");
    EXPECT_EQ(back.status, 0);
    EXPECT_TRUE(back.out == image) << "got " << back.out.size() << " bytes";
    EXPECT_EQ(Text(), "i");
}

TEST_F(NumquillTest, KeysPassThroughInNumbersAndOff) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(Keys({"KP4", "KP4"}));
    Settle(kCommitMs);
    // NumLock cycles MultiTap, SingleTap, SingleTap+, Numbers.
    ASSERT_TRUE(Keys({"NMLK", "NMLK", "NMLK"}, 300));
    Settle();
    ASSERT_TRUE(Keys({"KP1", "KP2", "SPCE", "BKSP", "BKSP"}, 50));
    ASSERT_TRUE(Keys({"NMLK"}, 300));  // Off: NumLock off too
    Settle();
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "ok"}));
    ASSERT_TRUE(Keys({"BKSP", "SPCE", "KP4"}, 50));  // pad 4 is Left with NumLock off
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "x"}));
    Settle();
    EXPECT_EQ(Text(), "h1ox ");
}

TEST_F(NumquillTest, NonEnglishLayoutTurnsTypingOffUntilEnglishComesBack) {
    ASSERT_TRUE(session->SetLayouts("us,il"));
    ASSERT_TRUE(StartProgram(kMultiTap));
    user->LockGroup(1);
    Settle(500);                             // the layout watch looks every 100 ms
    ASSERT_TRUE(Keys({"KP8", "KP8"}, 150));  // passed on: digits typed by the editor
    Settle();
    user->LockGroup(0);
    Settle(500);
    ASSERT_TRUE(Keys({"KP8", "KP8"}, 150));  // b
    Settle(kCommitMs);
    EXPECT_EQ(Text(), "88b");
}

TEST_F(NumquillTest, HeldKeyStopsWhenLetGo) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(session->Xdotool({"keydown", std::to_string(user->Code("KP8"))}));
    Settle(1500);  // auto-repeat piles up presses faster than they are typed
    ASSERT_TRUE(session->Xdotool({"keyup", std::to_string(user->Code("KP8"))}));
    Settle(200);
    const std::string atRelease = Text();
    Settle(1500);
    EXPECT_EQ(Text(), atRelease) << "typing went on after the key was let go";
    EXPECT_EQ(atRelease.size(), 1u);  // one letter cycling in place
}

TEST_F(NumquillTest, ThousandKeysInABurstArriveExactly) {
    ASSERT_TRUE(StartProgram(kNumbers));
    const std::vector<std::string> pad = {"KP0", "KP1", "KP2", "KP3", "KP4",
                                          "KP5", "KP6", "KP7", "KP8", "KP9"};
    std::vector<std::string> keys;
    std::string expected;
    std::mt19937 random(5);
    for (int i = 0; i < 1000; ++i) {
        const int digit = static_cast<int>(random() % 10);
        keys.push_back(pad[static_cast<std::size_t>(digit)]);
        expected += static_cast<char>('0' + digit);
    }
    ASSERT_TRUE(Keys(keys, 0));
    Settle(500);
    EXPECT_EQ(Text(), expected);
}

TEST_F(NumquillTest, KillingTheProgramLeavesTheKeyboardWorking) {
    user->SetNumLock(true);  // put back as it was: the pad then types digits
    ASSERT_TRUE(StartProgram(kMultiTap));
    program.Signal(SIGKILL);
    EXPECT_EQ(program.WaitExit(5000), -1);
    ASSERT_FALSE(KeyTaken("KP0"));
    ASSERT_TRUE(Keys({"KP1", "SPCE", "KP2", "BKSP", "KP3", "RTRN", "KP4"}, 30));
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "ok"}));
    Settle();
    EXPECT_EQ(Text(), "1 3\n4ok");
}

// The editor dies while keys wait in the queue: the program goes on, and types into
// the next window that takes the focus.
TEST_F(NumquillTest, TheEditorDyingWhileKeysWaitLeavesTheProgramWorking) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    ASSERT_TRUE(Keys({"KP8", "KP9", "KP4", "KP5", "KP6"}, 10));  // faster than the pump
    session->KillEditor();
    Settle(1500);
    EXPECT_TRUE(program.Running());
    ASSERT_TRUE(session->StartEditor());
    ASSERT_TRUE(session->FocusEditor());
    ASSERT_TRUE(Keys({"KP4", "KP4"}, 150));
    Settle(2000);
    EXPECT_EQ(Text(), "h");
}

TEST(NumquillWithoutX, SaysItNeedsX11AndExitsWithAnError) {
    const std::string log = ::testing::TempDir() + "numquill-wayland.log";
    ChildProcess::Options options;
    options.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", ""}};
    options.output = log;
    ChildProcess program({NUMQUILL_PROGRAM}, options);
    EXPECT_EQ(program.WaitExit(10000), 1);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find("Numquill needs an X11 session (or XWayland applications)"),
              std::string::npos)
        << said;
    std::remove(log.c_str());
}

}  // namespace
}  // namespace nq::test
