// The program in the applications people type in: each case runs in every one of
// them (a Qt and a GTK 3 editor, LibreOffice Writer under both of its X
// toolkits, a text area in Chromium, cat in xterm), and the text that ends up
// there is checked exactly.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace nq::test {
namespace {

class RealAppTest : public ProgramTest, public ::testing::WithParamInterface<TargetApp> {
  protected:
    const TargetApp& App() const override { return GetParam(); }

    // Text typed by the user before the program starts, straight into the app.
    bool TypeDirectly(const std::string& text) {
        return session->Xdotool({"type", "--delay", "30", text});
    }
};

constexpr int kCommitMs = 1700;  // a MultiTap letter commits after 1.5 s

TEST_P(RealAppTest, SingleTapPlusTypesASentence) {
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    // hello world this is a test: each word's keys, then Space.
    for (const auto& word :
         std::vector<std::vector<std::string>>{{"KP4", "KP9", "KP5", "KP5", "KP6"},
                                               {"KP3", "KP6", "KP1", "KP5", "KP9"},
                                               {"KP2", "KP4", "KP4", "KP1"},
                                               {"KP4", "KP1"},
                                               {"KP8"},
                                               {"KP2", "KP9", "KP1", "KP2"}}) {
        ASSERT_TRUE(Keys(word));
        ASSERT_TRUE(Keys({"KP0"}));
    }
    Settle();
    EXPECT_EQ(Text(), "hello world this is a test ");
}

TEST_P(RealAppTest, MultiTapTypesLettersAndPunctuation) {
    ASSERT_TRUE(StartProgram(kMultiTap));
    // o k , (space) g o !: a key that differs from the one before commits its letter.
    ASSERT_TRUE(Keys({"KP6", "KP6", "KP6", "KP5", "KP5", "KP7", "KP7", "KP0", "KP4", "KP6", "KP6",
                      "KP6", "KP7", "KP7", "KP7", "KP7", "KP7", "KP7"}));
    Settle(kCommitMs);
    EXPECT_EQ(Text(), "ok, go!");
}

TEST_P(RealAppTest, HeldBackspaceRepeatsAtTheKeyboardsRateUntilLetGo) {
    const std::string typed = "hello world, keep typing";
    ASSERT_TRUE(TypeDirectly(typed));
    // Repeats after 300 ms, then 10 a second: held for 1050 ms, the key deletes
    // 1 + 7 characters; the margin is for a loaded machine's timing.
    ASSERT_EQ(session->Run({"xset", "r", "rate", "300", "10"}).status, 0);
    ASSERT_TRUE(StartProgram(kMultiTap));
    user->Down("BKSP");
    session->Wait(1050);
    user->Up("BKSP");
    Settle(1000);  // and nothing more once let go
    const std::string text = Text();
    EXPECT_EQ(text, typed.substr(0, text.size())) << "not what was typed, shortened";
    const int deleted = static_cast<int>(typed.size() - std::min(text.size(), typed.size()));
    EXPECT_GE(deleted, 6) << text;
    EXPECT_LE(deleted, 10) << text;
}

TEST_P(RealAppTest, TypesBeforeTextAfterTheCaret) {
    if (App().Terminal()) {
        GTEST_SKIP() << "cat reads a line without a caret to move";
    }
    ASSERT_TRUE(TypeDirectly("world"));
    ASSERT_TRUE(session->Xdotool({"key", "Home"}));
    ASSERT_TRUE(StartProgram(kSingleTapPlus));
    // hell shows hell|o with the o typed ahead, selected; Space takes it.
    ASSERT_TRUE(Keys({"KP4", "KP9", "KP5", "KP5", "KP0"}));
    ASSERT_TRUE(Keys({"KP2", "KP4", "KP9", "KP0"}));
    Settle();
    EXPECT_EQ(Text(), "hello the world");
}

std::string AppName(const ::testing::TestParamInfo<TargetApp>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Apps, RealAppTest, ::testing::ValuesIn(RealApps()), AppName);

}  // namespace
}  // namespace nq::test
