// The program as its users meet it: a real editor, keys from the keyboard, the
// text that ends up in the editor.
#include <signal.h>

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
    ASSERT_TRUE(StartProgram(kMultiTap));
    program.Signal(SIGKILL);
    EXPECT_EQ(program.WaitExit(5000), -1);
    ASSERT_FALSE(KeyTaken("KP0"));
    ASSERT_TRUE(Keys({"KP1", "SPCE", "KP2", "BKSP", "KP3", "RTRN", "KP4"}, 30));
    ASSERT_TRUE(session->Xdotool({"type", "--delay", "30", "ok"}));
    Settle();
    EXPECT_EQ(Text(), "1 3\n4ok");
}

}  // namespace
}  // namespace nq::test
