// The dialogs inside the running program (simulated desktop), wired as main() wires them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <algorithm>
#include <array>

#include "frontends/qt/learning_host.h"
#include "capture/type_mode.h"
#include "frontends/qt/dialog_actions.h"
#include "frontends/qt/dialogs_fixtures.h"
#include "frontends/qt/image_container.h"
#include "frontends/qt/settings_dialog_context.h"
#include "frontends/qt/words_host.h"
#include "settings/settings_file.h"
#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// Builds a whole program on a simulated clock and desktop, with its files in a temporary folder.
// The dialogs are reached through the tray menu, so the wiring between menu, program and dialogs
// is under test too.
class DialogsInProgramTest : public ::testing::Test {
  protected:
    // Writes the settings to disk and lets Load read them back, as at a real start. The app must
    // exist before Attach, because the dialog context is built from it.
    NumquillApp& Start(const Settings& stored) {
        std::filesystem::create_directories(SettingsFile().parent_path());
        EXPECT_TRUE(SaveSettings(stored, SettingsFile()));
        app = std::make_unique<NumquillApp>(
            AppEnvironment{backend, clock, boxes, actions, SettingsFile(), Folder() / "dic.dat",
                           FactoryDictionary(), Folder() / "clipboard-free-windows.txt", true});
        actions.Attach(
            MakeSettingsDialogContext(*app, SettingsFile(), autostart, "/usr/bin/numquill"));
        app->Load();
        return *app;
    }
    std::filesystem::path Folder() const { return folder.path().toStdString(); }
    std::filesystem::path SettingsFile() const { return Folder() / "config" / "me.dat"; }
    QAction* Item(const char* name) { return app->Form().Tray().Menu().findChild<QAction*>(name); }
    // The reference is good until the dialog is closed by its close box, which destroys it; OK and
    // Cancel only hide it.
    SettingsDialog& OpenFromTray() {
        Item("SettingsMenu")->trigger();
        EXPECT_NE(actions.CurrentSettingsDialog(), nullptr);
        return *actions.CurrentSettingsDialog();
    }
    // Of the switches only the sixth value, fastDelete, is on. The third, checkUpdates, stays 0.
    static Settings Stored(int alphaLevel, int startMode) {
        return {alphaLevel, startMode, 0, 0, 0, 1, 0, 0};
    }

    // Members are destroyed from the last to the first, so the app goes before the dialogs,
    // recorders, backend and folder that it was given. Keep `app` last.
    QTemporaryDir folder;
    sim::SimClock clock;
    sim::SimDesktopBackend backend{clock};
    RecordingBoxes boxes;
    AnsweringQuestions questions;
    RecordingOpener opener;
    NoAutostart autostart;
    // The function from opener.Opener() captures the recorder's address, so `opener` has to be
    // declared before `actions` and stay where it is.
    DialogActions actions{
        boxes, questions, opener.Opener(), NoUpdateServer(), {NUMQUILL_HELP_SOURCE}};
    std::unique_ptr<NumquillApp> app;
};

TEST_F(DialogsInProgramTest, TheSliderPreviewsOnTheKeypadWindow) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    SettingsDialog& dialog = OpenFromTray();
    EXPECT_EQ(dialog.findChild<QSlider*>("Slider1")->value(), 225);
    dialog.findChild<QSlider*>("Slider1")->setValue(140);
    EXPECT_EQ(program.Form().OpacityLevel(), 140);
    // Changing the opacity must not cost the keypad window its place above the others.
    EXPECT_TRUE(program.Form().IsTopMost());
    dialog.findChild<QPushButton*>("cancelBtn")->click();
    EXPECT_EQ(program.Form().OpacityLevel(), 140);  // the preview stays for this run
    // Cancel leaves the setting at 225 although the window still shows 140: the preview goes to
    // the window and does not pass through the settings.
    EXPECT_EQ(program.settings.alphaLevel, 225);
}

TEST_F(DialogsInProgramTest, TheModeButtonsShowTheTrayColours) {
    Start(Stored(225, kSingleTap));
    SettingsDialog& dialog = OpenFromTray();
    // The index is the mode number, so images[4], "OffImage", has to show ModeColour(4).
    const char* images[] = {"MultiImage", "SingleImage", "SinglePImage", "NumImage", "OffImage"};
    for (int mode = 0; mode < 5; ++mode) {
        const QPixmap picture = dialog.findChild<QLabel*>(images[mode])->pixmap();
        ASSERT_FALSE(picture.isNull()) << images[mode];
        EXPECT_EQ(picture.toImage().pixelColor(1, 8), ImageContainer::ModeColour(mode))
            << images[mode];
    }
}

TEST_F(DialogsInProgramTest, SaveLastModeStoresTheModeInForce) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    // The mode in force becomes Numbers while the stored start mode is still single tap, so the
    // values below show which of the two OK has saved.
    Item("mnuNumbers")->trigger();
    SettingsDialog& dialog = OpenFromTray();
    dialog.findChild<QCheckBox*>("saveLastChk")->click();
    dialog.findChild<QPushButton*>("okBtn")->click();
    Settings stored;
    // Read afresh from the file, since the program's own copy could be right without anything
    // having been written.
    LoadSettings(stored, SettingsFile());
    EXPECT_EQ(stored.saveLastMode, 1);
    EXPECT_EQ(stored.startMode, kNumbers);
    EXPECT_EQ(program.settings.startMode, kNumbers);
}

TEST_F(DialogsInProgramTest, SetToDefaultRestoresTheFactoryPriorities) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    Dictionary& dictionary = program.TheCore().Words();
    ASSERT_TRUE(dictionary.RaiseWordPriority("hello", 50));
    const auto raised = dictionary.FindWord("hello");
    ASSERT_TRUE(raised.has_value());
    // If both numbers were equal, the checks below would hold without anything being restored.
    ASSERT_NE(raised->priority, raised->defaultPri);

    SettingsDialog& dialog = OpenFromTray();
    questions.answer = false;
    dialog.findChild<QPushButton*>("btnDefaultPrio")->click();
    // No leaves the raised priority as it was; the same button answered with Yes brings back
    // defaultPri. Two questions in all show that each press asks, and the empty box list that
    // success is silent.
    EXPECT_EQ(dictionary.FindWord("hello")->priority, raised->priority);

    questions.answer = true;
    dialog.findChild<QPushButton*>("btnDefaultPrio")->click();
    EXPECT_EQ(dictionary.FindWord("hello")->priority, raised->defaultPri);
    EXPECT_EQ(questions.asked.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DialogsInProgramTest, TheTrayAndTheSettingsOpenOneWordsWindowWhoseChangesTypingSees) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    WordsHost words(program, boxes);
    // Replaces the context that Start attached, which had no words window. The nullptr stands in
    // the place of the learning host.
    actions.Attach(MakeSettingsDialogContext(program, SettingsFile(), autostart,
                                             "/usr/bin/numquill", nullptr, &words));
    Item("mnuWords")->trigger();
    ASSERT_NE(words.Window(), nullptr);
    WordsWindow* window = words.Window();
    EXPECT_TRUE(window->isVisible());
    window->close();
    OpenFromTray().findChild<QPushButton*>("btnWords")->click();
    // Closing only hid the window, so the settings button brings back the same object that the
    // tray item made.
    EXPECT_EQ(words.Window(), window);
    EXPECT_TRUE(window->isVisible());

    Dictionary& dictionary = program.TheCore().Words();
    ASSERT_EQ(dictionary.SelectExactKey("49").front().word, "he");
    window->findChild<QLineEdit*>("searchEdit")->setText("he");
    window->SearchNow();
    // The row is looked up by the word's rowid, so the test does not depend on where the search
    // lists it.
    window->findChild<QTableView*>("wordsTable")
        ->selectRow(window->Form().RowOf(dictionary.FindWord("he")->rowid));
    window->findChild<QPushButton*>("blockBtn")->click();
    // The lookup goes to the program's own dictionary with no reload in between, so the block has
    // to reach the very words that typing uses.
    EXPECT_NE(dictionary.SelectExactKey("49").front().word, "he");
}

// The learning dialog was destroyed by its own `closed` signal while the settings
// dialog's close box was still closing it: a crash on every try.
TEST_F(DialogsInProgramTest, OurWindowsCloseInEveryOrder) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    LearningHost learning(program, boxes, questions);
    WordsHost words(program, boxes);
    actions.Attach(MakeSettingsDialogContext(program, SettingsFile(), autostart,
                                             "/usr/bin/numquill", &learning, &words));
    // The windows, each by how its close box reaches it while it is open.
    const std::array<std::function<QWidget*()>, 5> windows{
        [&]() -> QWidget* { return &program.Form(); },
        [&]() -> QWidget* { return actions.CurrentSettingsDialog(); },
        [&]() -> QWidget* { return learning.Dialog(); },
        [&]() -> QWidget* { return words.Window(); },
        [&]() -> QWidget* { return &actions.Help(); },
    };
    // Has to start sorted, because next_permutation returns false when it wraps round to the
    // sorted order. From here the loop covers all 5! = 120 orders.
    std::array<int, 5> order{0, 1, 2, 3, 4};
    do {
        // Each round opens all five windows again, which also shows that the closings of the round
        // before left the program usable.
        program.ShowKeypadWindow();
        SettingsDialog& settings = OpenFromTray();
        settings.findChild<QPushButton*>("btnLearnPrio")->click();
        settings.findChild<QPushButton*>("btnWords")->click();
        actions.ShowHelp(false);
        for (int i : order) {
            if (QWidget* window = windows[static_cast<std::size_t>(i)]()) {
                window->close();
                // Qt holds back deleteLater until control returns to an event loop, and none runs
                // here. Sending these events by hand makes the deletion happen between two
                // closings, where a window still in use would be hit.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(actions.CurrentSettingsDialog(), nullptr);
        EXPECT_TRUE(learning.Dialog() == nullptr || !learning.Dialog()->isVisible());
        EXPECT_FALSE(words.Window()->isVisible());
        EXPECT_FALSE(program.Form().isVisible());
        // Closing the keypad window only hides it; the program goes on in the tray until Exit.
        EXPECT_FALSE(program.HasEnded());
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DialogsInProgramTest, TheRealExitClosesTheDialogs) {
    NumquillApp& program = Start(Stored(225, kSingleTap));
    // A QPointer turns null when its object is destroyed, so it can be asked after the exit, when
    // the plain reference would dangle.
    QPointer<SettingsDialog> dialog(&OpenFromTray());
    actions.ShowHelp(true);
    ASSERT_TRUE(actions.Help().isVisible());
    program.Exit();
    // Exit need not have finished when it returns, so the test waits for the end before it looks
    // at the dialogs.
    ASSERT_TRUE(WaitUntil([&] { return program.HasEnded(); }));
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(actions.CurrentSettingsDialog(), nullptr);
    EXPECT_FALSE(actions.Help().isVisible());
}

}  // namespace
}  // namespace nq::test
