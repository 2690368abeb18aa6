/*
 * Checks the settings dialog's logic without a window: stored settings become control values, and
 * the pressed OK turns them back into settings, a file and an autostart entry. ControlsFor gives a
 * test its starting controls; the test changes some and passes them to Ok or Apply, which write
 * into the fixture's own settings. Ok also saves me.dat and brings the autostart entry into line,
 * and its outcome says whether the dialog may hide and which errors to show. The last test covers
 * the extra buttons, whose questions, messages and actions are plain callbacks.
 */
#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "shell/settings_form.h"
#include "shell/shell_fixtures.h"
#include "support/temp_folder.h"

namespace nq::test {
namespace {

class SettingsFormTest : public ::testing::Test {
  protected:
    // The two callbacks read and write the fixture through this, so a form must not outlive its
    // test. They are called when needed, not when the form is built, so modeInForce and previewed
    // can be used at any point of the test.
    SettingsForm Form() {
        return SettingsForm({settings, folder / "me.dat", autostart, "C:\\Program Files\\nq.exe",
                             [this] { return modeInForce; },
                             [this](int level) { previewed.push_back(level); }});
    }

    TempFolder folder;
    Settings settings{225, 1, 0, 0, 0, 0, 1, 0};
    RecordingAutostart autostart;
    // Differs from the start mode 1 stored above, so a test can tell which of the two was taken.
    int modeInForce = 3;
    std::vector<int> previewed;
};

TEST_F(SettingsFormTest, ControlsShowTheSettingsWithTheOpacityInTheSlidersRange) {
    struct Case {
        int alpha;
        int slider;
    };
    // The slider runs from 140 to 255: 225 passes unchanged, 20 and -5 are raised to 140, and 400
    // is lowered to 255.
    for (const Case& c : {Case{225, 225}, Case{20, 140}, Case{400, 255}, Case{-5, 140}}) {
        settings.alphaLevel = c.alpha;
        EXPECT_EQ(SettingsForm::ControlsFor(settings).slider, c.slider) << c.alpha;
    }
    settings.startMode = 9;  // no mode: no button ticked
    EXPECT_EQ(SettingsForm::ControlsFor(settings).tickedMode, -1);
    settings.startMode = 2;
    settings.autoAdd = 1;
    // Neither 0 nor 1, to show that the control gets a plain 1 for it.
    settings.useWordBefore = 5;
    const SettingsControls controls = SettingsForm::ControlsFor(settings);
    EXPECT_EQ(controls.tickedMode, 2);
    EXPECT_EQ(controls.autoAdd, 1);
    EXPECT_EQ(controls.useWordBefore, 1);
    EXPECT_TRUE(SettingsForm::ModeButtonsEnabled(controls));
    // While the last mode is to be saved, the start mode is not the user's to pick, so the mode
    // buttons are disabled.
    EXPECT_FALSE(SettingsForm::ModeButtonsEnabled({.saveLastMode = 1}));
}

TEST_F(SettingsFormTest, TheSliderPreviewsTheOpacityExceptWhileTheDialogIsFilled) {
    SettingsForm form = Form();
    // The second argument is true while the dialog is being filled. That move must not reach the
    // preview, so only 140 is recorded.
    form.SliderMoved(200, true);
    form.SliderMoved(140, false);
    EXPECT_EQ(previewed, std::vector<int>{140});
    EXPECT_EQ(settings.alphaLevel, 225) << "a preview stores nothing";
}

TEST_F(SettingsFormTest, TheRunEntryChangesOnlyWhenTheBoxChanged) {
    SettingsForm form = Form();
    SettingsControls controls = SettingsForm::ControlsFor(settings);
    // The box still agrees with the stored setting, so the entry is neither written nor deleted.
    EXPECT_TRUE(form.Ok(controls).hide);
    EXPECT_EQ(autostart.writes + autostart.deletes, 0);

    controls.startWithWindows = 1;
    EXPECT_TRUE(form.Ok(controls).hide);
    // The first OK set startWithWindows to 1, so the same controls now match the settings and no
    // second write follows.
    EXPECT_TRUE(form.Ok(controls).hide);
    EXPECT_EQ(autostart.writes, 1) << "the second OK finds no change";
    EXPECT_EQ(autostart.entry, "Numquill=C:\\Program Files\\nq.exe");
    EXPECT_EQ(settings.startWithWindows, 1);

    controls.startWithWindows = 0;
    EXPECT_TRUE(form.Ok(controls).hide);
    EXPECT_EQ(autostart.deletes, 1);
    EXPECT_EQ(autostart.entry, "");
}

TEST_F(SettingsFormTest, AnEntryThatCannotBeWrittenKeepsTheSettingAndTheDialog) {
    SettingsForm form = Form();
    // From here SetRunValue counts the try but returns false and leaves the entry empty.
    autostart.fail = true;
    SettingsControls controls = SettingsForm::ControlsFor(settings);
    controls.startWithWindows = 1;
    controls.fastDelete = 1;
    const SettingsForm::Outcome outcome = form.Ok(controls);
    EXPECT_FALSE(outcome.hide);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0],
              "Numquill could not add itself to the programs your desktop starts when you log in.");
    // The setting stays at 0 because no entry exists. The ticked box therefore still differs from
    // it, which is what makes an OK write the entry.
    EXPECT_EQ(settings.startWithWindows, 0);
    EXPECT_EQ(settings.fastDelete, 1) << "the other settings are applied";
}

TEST_F(SettingsFormTest, OkWritesTheSettingsFile) {
    SettingsForm form = Form();
    SettingsControls controls = SettingsForm::ControlsFor(settings);
    controls.slider = 180;
    controls.tickedMode = 4;
    controls.startMinimized = 1;
    controls.useWordBefore = 0;
    ASSERT_TRUE(form.Ok(controls).hide);
    // A separate object loaded from disk, so these values prove the file and not just the settings
    // in memory.
    Settings read;
    LoadSettings(read, folder / "me.dat");
    EXPECT_EQ(read.alphaLevel, 180);
    EXPECT_EQ(read.startMode, 4);
    EXPECT_EQ(read.startMinimized, 1);
    EXPECT_EQ(read.useWordBefore, 0);
}

TEST_F(SettingsFormTest, OkIntoAFolderThatCannotBeMadeSaysSoAndKeepsTheDialog) {
    // A plain file stands where the path below needs a folder, so neither the folder nor me.dat in
    // it can be made.
    WriteBytes(folder / "file", "x");
    SettingsForm form({settings, folder / "file" / "me.dat", autostart, "nq", {}, {}});
    const SettingsForm::Outcome outcome = form.Ok(SettingsForm::ControlsFor(settings));
    EXPECT_FALSE(outcome.hide);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_FALSE(outcome.errors[0].empty());
}

TEST_F(SettingsFormTest, WithSaveLastModeTheModeInForceIsTheStartMode) {
    SettingsForm form = Form();
    SettingsControls controls = SettingsForm::ControlsFor(settings);
    controls.tickedMode = 0;
    controls.saveLastMode = 1;
    // Three steps: with saveLastMode on, the ticked 0 is passed over and the start mode becomes 3,
    // the mode in force; with it off, the ticked 0 is taken; with nothing ticked, that 0 is kept.
    form.Apply(controls);
    EXPECT_EQ(settings.startMode, modeInForce);
    controls.saveLastMode = 0;
    form.Apply(controls);
    EXPECT_EQ(settings.startMode, 0);
    controls.tickedMode = -1;  // no button ticked: the start mode stays
    form.Apply(controls);
    EXPECT_EQ(settings.startMode, 0);
}

// "Set to default", "Teach" and "Words": what a press asks, runs and says.
TEST(SettingsFormExtras, AskFirstSayFailuresAndWhatThisBuildLacks) {
    std::vector<std::string> said;
    std::vector<std::string> asked;
    std::vector<bool> busy;
    bool answer = false;
    // The callbacks capture by reference, so changing answer later changes the reply of this same
    // front.
    const SettingsForm::ExtraFront front{
        [&](const std::string&, const std::string& question, YesEffect yes) {
            EXPECT_EQ(yes, YesEffect::Destructive) << "never Yes by default";
            asked.push_back(question);
            return answer;
        },
        [&](bool error, const std::string& text) { said.push_back((error ? "E:" : "I:") + text); },
        [&](bool on) { busy.push_back(on); }};
    int restored = 0;
    int learning = 0;
    // The empty third action stands for a window that the build does not have; pressing Words must
    // then give an information text and not call it.
    SettingsForm::ExtraActions actions{[&] { ++restored; }, [&] { ++learning; }, nullptr};

    SettingsForm::PressExtra(SettingsForm::Extra::SetToDefault, actions, front);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(restored, 0) << "declined";
    answer = true;
    SettingsForm::PressExtra(SettingsForm::Extra::SetToDefault, actions, front);
    EXPECT_EQ(restored, 1);
    // Holds one pair for two presses: the declined one never turned busy on, and the accepted one
    // turned it off again after the action.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(said.empty());

    // The text of the exception is expected behind a fixed sentence in an error message, and the
    // exception must not leave PressExtra, or the two presses after it would not run.
    actions.restoreDefaultPriorities = [] { throw std::runtime_error("The disk is full."); };
    SettingsForm::PressExtra(SettingsForm::Extra::SetToDefault, actions, front);
    SettingsForm::PressExtra(SettingsForm::Extra::Teach, actions, front);
    SettingsForm::PressExtra(SettingsForm::Extra::Words, actions, front);
    EXPECT_EQ(learning, 1);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "E:The default priorities could not be restored. The disk is full.",
                        "I:The Words window is not part of this build yet."}));
}

}  // namespace
}  // namespace nq::test
