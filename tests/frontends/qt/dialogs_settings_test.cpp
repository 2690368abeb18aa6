// The settings dialog with the real settings file and autostart entry, in temporary
// XDG folders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "frontends/qt/dialog_actions.h"
#include "frontends/qt/dialogs_fixtures.h"
#include "platform/xdg/xdg_autostart.h"
#include "platform/xdg/xdg_paths.h"
#include "settings/settings_file.h"

namespace nq::test {
namespace {

namespace fs = std::filesystem;

// The position is the mode number: kPictures[3], "trayYellow", belongs to mode 3. Picture and
// LooksAsDesigned both rely on this order.
const QStringList kPictures{"trayBlue", "trayGreen", "trayOlive", "trayYellow", "trayGray"};

// A plain colour per picture name, so that a test can tell which picture a label holds.
QPixmap Picture(const QString& name) {
    QPixmap picture(16, 16);
    // The hues are 60 degrees apart: index 0 gives 0, index 2 gives 120, index 4 gives 240. A name
    // outside the list has index -1 and gives -60, which is no valid hue.
    picture.fill(QColor::fromHsv(static_cast<int>(kPictures.indexOf(name)) * 60, 255, 255));
    return picture;
}

QColor ColourOf(const QLabel& label) {
    // Picture fills all 16 by 16 pixels with one colour, so the middle pixel speaks for the whole
    // label.
    return label.pixmap().toImage().pixelColor(8, 8);
}

// $XDG_CONFIG_HOME pointed at a folder for as long as the object lives.
class ScopedConfigHome {
  public:
    // Both members are read before the variable is overwritten. `wasSet` is needed beside `saved`
    // because qgetenv returns an empty array for an unset variable as well as for an empty one,
    // and the destructor has to tell them apart.
    explicit ScopedConfigHome(const QTemporaryDir& folder)
        : saved(qgetenv("XDG_CONFIG_HOME")), wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    }
    ~ScopedConfigHome() {
        if (wasSet) {
            qputenv("XDG_CONFIG_HOME", saved);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

  private:
    QByteArray saved;
    bool wasSet;
};

// The program's side of the dialog: its settings, its files in a temporary
// $XDG_CONFIG_HOME, the keypad window's opacity and the dictionary, recorded.
class SettingsDialogTest : public ::testing::Test {
  protected:
    // Runs before any member is destroyed. Closing the dialog calls back into the fixture, for one
    // to count learningClosed, so it must happen while those members still live.
    ~SettingsDialogTest() override { actions.CloseDialogs(); }

    // Opens the dialog as the tray's "Settings" does.
    SettingsDialog& Open() {
        // The context is attached at the first Open and not in a constructor, so a test can change
        // `context` beforehand, for example to set another programPath or drop a callback.
        if (!attached) {
            actions.Attach(context);
            attached = true;
        }
        actions.ShowSettings();
        SettingsDialog* dialog = actions.CurrentSettingsDialog();
        if (dialog == nullptr) {
            // An ASSERT macro cannot be used here, as it returns void from the function.
            // GoogleTest reports the exception as a failure of the test instead.
            throw std::logic_error("no settings dialog");
        }
        return *dialog;
    }
    template <typename T>
    T& Control(const char* name) {
        // Looks in the current dialog at every call, because closing and reopening makes a new
        // one. findChild matches type and name together, so a control of another type counts as
        // missing too. Without an open dialog there is nothing to search, so call Open first.
        T* control = actions.CurrentSettingsDialog()->findChild<T*>(name);
        if (control == nullptr) {
            throw std::logic_error(name);
        }
        return *control;
    }
    QCheckBox& Check(const char* name) { return Control<QCheckBox>(name); }
    QRadioButton& Mode(int mode) {
        // Mode(3) looks for "opTypeMode3". The temporary byte array lives until the end of the
        // whole expression, so the pointer is valid for the length of the call.
        return Control<QRadioButton>(QString("opTypeMode%1").arg(mode).toLatin1().constData());
    }
    void Click(const char* button) { Control<QPushButton>(button).click(); }
    // Reads the file and not `settings`, so that a test can tell what was written from what only
    // changed in memory.
    Settings Stored() const {
        Settings stored;
        LoadSettings(stored, settingsFile);
        return stored;
    }
    fs::path EntryFile() const { return AutostartFolder() / "numquill.desktop"; }

    // The order of the members matters: the folder must exist before configHome points the
    // variable at it, and the variable must be set before settingsFile and autostart work out
    // their paths. Moved above configHome, those two would lead to the user's real files.
    QTemporaryDir folder;
    ScopedConfigHome configHome{folder};
    // In order: alphaLevel 225, startMode 1, checkUpdates 0, two start switches 0, fastDelete 1,
    // autoAdd 0, saveLastMode 0. useWordBefore is left at its default.
    Settings settings{225, 1, 0, 0, 0, 1, 0, 0};
    fs::path settingsFile = SettingsFile();
    XdgAutostart autostart{AutostartFolder()};
    RecordingBoxes boxes;
    AnsweringQuestions questions;
    RecordingOpener opener;
    std::vector<int> opacity;
    int restored = 0;
    int learningShown = 0;
    int learningClosed = 0;
    int wordsShown = 0;
    // Differs from the start mode 1 in `settings`, so a test can see which of the two was stored.
    int modeInForce = 2;
    // The context calls this through a lambda that looks it up at the time of the call, so a test
    // can put in another function while the dialog is open.
    std::function<void()> restore = [this] { ++restored; };
    // The program path has a space in it, so the autostart entry is tested with a path that a
    // careless split would break.
    SettingsDialogContext context{settings,
                                  settingsFile,
                                  autostart,
                                  "/opt/num quill/bin/numquill",
                                  Picture,
                                  [this](int level) { opacity.push_back(level); },
                                  [this] { restore(); },
                                  [this] { return modeInForce; },
                                  [this] { ++learningShown; },
                                  [this] { ++learningClosed; },
                                  [this] { ++wordsShown; }};
    DialogActions actions{
        boxes, questions, opener.Opener(), NoUpdateServer(), {NUMQUILL_HELP_SOURCE}};
    bool attached = false;
};

TEST_F(SettingsDialogTest, LooksAsDesigned) {
    SettingsDialog& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_EQ(dialog.size(), QSize(614, 264));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Check("FastDelChk").text(), "Fast Delete (remembers only the current word)");
    EXPECT_EQ(Check("WordBeforeChk").text(), "Use the word before to order suggestions");
    EXPECT_EQ(Check("StartWinChk").text(), "Start when I log in") << "not Windows here";
    EXPECT_EQ(Control<QPushButton>("btnLearnPrio").text(), "Teach Numquill your words");
    // A child widget only counts as visible while its window is shown, so this also depends on
    // Open having shown the dialog.
    EXPECT_TRUE(Control<QPushButton>("btnLearnPrio").isVisible());
    EXPECT_EQ(Control<QPushButton>("okBtn").geometry(), QRect(336, 232, 73, 25));
    EXPECT_EQ(Control<QPushButton>("btnWords").text(), "Words");
    for (const char* name :
         {"okBtn", "cancelBtn", "helpBtn", "btnDefaultPrio", "btnLearnPrio", "btnWords"}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them. EnterAndEscPressNoButton checks the effect.
        EXPECT_FALSE(Control<QPushButton>(name).isDefault()) << name;
        EXPECT_FALSE(Control<QPushButton>(name).autoDefault()) << name;
    }
    const QSlider& slider = Control<QSlider>("Slider1");
    EXPECT_EQ(slider.minimum(), 140);
    EXPECT_EQ(slider.maximum(), 255);
    EXPECT_EQ(slider.singleStep(), 5);
    EXPECT_EQ(slider.pageStep(), 5);
    EXPECT_EQ(slider.tickPosition(), QSlider::NoTicks);
    // Each mode button shows the tray picture of its mode.
    const char* images[] = {"MultiImage", "SingleImage", "SinglePImage", "NumImage", "OffImage"};
    const char* captions[] = {"MultiTap", "SingleTap", "SingleTap+", "Numbers", "Off"};
    for (int mode = 0; mode < 5; ++mode) {
        // The pictures went through the context's picture function, so comparing colours shows
        // that each label asked for the name of its own mode.
        EXPECT_EQ(ColourOf(Control<QLabel>(images[mode])),
                  Picture(kPictures[mode]).toImage().pixelColor(8, 8))
            << images[mode];
        EXPECT_EQ(Mode(mode).text(), captions[mode]);
    }
}

// No control of a frame reaches into its caption, and none runs out of its frame.
TEST_F(SettingsDialogTest, EachFramesControlsSitBelowItsCaptionAndInsideIt) {
    SettingsDialog& dialog = Open();
    for (const QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        // Direct children only: a widget's y() counts from its own parent, so the position of a
        // deeper one could not be compared with the frame.
        for (const QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // contentsRect leaves out the caption and the border, so its top is the first row that
            // a control may use.
            EXPECT_GE(control->y(), frame->contentsRect().top())
                << frame->title().toStdString() << ": " << control->objectName().toStdString();
            EXPECT_LE(control->y() + control->height(), frame->height())
                << frame->title().toStdString() << ": " << control->objectName().toStdString();
        }
    }
}

TEST_F(SettingsDialogTest, LoadsTheGivenSettings) {
    struct Case {
        Settings given;
        int slider;
        int tickedMode;  // -1: none
    };
    // The slider runs from 140 to 255 and clamps: levels 100 and 0 show as 140, and 300 shows as
    // 255. Start mode 9 has no button, so none may be ticked. Cases with eight values leave
    // useWordBefore at its default.
    for (const Case& c :
         {Case{{225, 1, 0, 0, 0, 1, 0, 0, 1}, 225, 1}, Case{{140, 4, 1, 1, 1, 0, 1, 0}, 140, 4},
          Case{{100, 0, 0, 1, 0, 1, 1, 0}, 140, 0},  // below the slider
          Case{{0, 3, 1, 0, 1, 0, 0, 0}, 140, 3},
          Case{{300, 2, 0, 0, 0, 0, 0, 0}, 255, 2},  // above it
          Case{{255, 9, 0, 0, 0, 0, 0, 0}, 255, -1}}) {
        // Written into the object that the context refers to, so the next dialog loads it without
        // another Attach.
        settings = c.given;
        SettingsDialog& dialog = Open();
        // Still true, it would mean that the dialog takes the user's changes for part of its
        // loading.
        EXPECT_FALSE(dialog.onLoad);
        EXPECT_EQ(Control<QSlider>("Slider1").value(), c.slider);
        for (int mode = 0; mode < 5; ++mode) {
            EXPECT_EQ(Mode(mode).isChecked(), mode == c.tickedMode) << mode;
        }
        EXPECT_EQ(Check("UpdatesChk").isChecked(), c.given.checkUpdates != 0);
        EXPECT_EQ(Check("StartMiniChk").isChecked(), c.given.startMinimized != 0);
        EXPECT_EQ(Check("StartWinChk").isChecked(), c.given.startWithWindows != 0);
        EXPECT_EQ(Check("FastDelChk").isChecked(), c.given.fastDelete != 0);
        EXPECT_EQ(Check("AutoAddChk").isChecked(), c.given.autoAdd != 0);
        EXPECT_EQ(Check("saveLastChk").isChecked(), c.given.saveLastMode != 0);
        EXPECT_EQ(Check("WordBeforeChk").isChecked(), c.given.useWordBefore != 0);
        dialog.close();  // the close box: the next opening loads again
    }
    EXPECT_TRUE(opacity.empty());  // loading previews nothing
}

TEST_F(SettingsDialogTest, SliderPreviewsAndCancelKeepsTheStoredLevel) {
    Open();
    QSlider& slider = Control<QSlider>("Slider1");
    slider.setValue(140);
    // One single step is 5, so the slider goes from 140 to 145, and each of the two changes
    // reports its level once.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(opacity, (std::vector<int>{140, 145}));

    Click("cancelBtn");
    EXPECT_FALSE(actions.CurrentSettingsDialog()->isVisible());
    // The previews went to the window alone: the setting is still 225, and no file has been
    // written.
    EXPECT_EQ(settings.alphaLevel, 225);
    EXPECT_FALSE(fs::exists(settingsFile));

    // Hidden, the dialog keeps what the user set for the next showing.
    Open();
    EXPECT_EQ(Control<QSlider>("Slider1").value(), 145);
}

TEST_F(SettingsDialogTest, SaveLastModeGreysTheModeButtons) {
    Open();
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_TRUE(Mode(mode).isEnabled());
    }
    Check("saveLastChk").click();
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_FALSE(Mode(mode).isEnabled());
    }
    EXPECT_FALSE(Control<QLabel>("OffImage").pixmap().isNull());  // the pictures stay
    Check("saveLastChk").click();
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_TRUE(Mode(mode).isEnabled());
    }

    // Only the close box makes the next Open load again. After Cancel the hidden dialog would come
    // back with its old state and miss the setting changed below.
    actions.CurrentSettingsDialog()->close();
    settings.saveLastMode = 1;
    Open();
    // The buttons are grey straight after loading, with no click on the box.
    EXPECT_FALSE(Mode(0).isEnabled());
}

TEST_F(SettingsDialogTest, OkStoresTheSettingsAndHides) {
    Open();
    Mode(3).click();
    Check("UpdatesChk").click();
    Check("AutoAddChk").click();
    Check("FastDelChk").click();
    Check("WordBeforeChk").click();
    Control<QSlider>("Slider1").setValue(200);
    Click("okBtn");

    EXPECT_FALSE(actions.CurrentSettingsDialog()->isVisible());
    // From the fixture's {225, 1, 0, 0, 0, 1, 0, 0}: mode 3 is picked, the level set to 200,
    // checkUpdates, autoAdd and useWordBefore go from 0 to 1, and fastDelete goes from 1 to 0.
    const Settings expected{200, 3, 1, 0, 0, 0, 1, 0, 1};
    // OK has to update both the program's settings and the file; either one alone would let the
    // other go stale.
    for (const Settings& s : {settings, Stored()}) {
        EXPECT_EQ(s.alphaLevel, expected.alphaLevel);
        EXPECT_EQ(s.startMode, expected.startMode);
        EXPECT_EQ(s.checkUpdates, expected.checkUpdates);
        EXPECT_EQ(s.startMinimized, expected.startMinimized);
        EXPECT_EQ(s.startWithWindows, expected.startWithWindows);
        EXPECT_EQ(s.fastDelete, expected.fastDelete);
        EXPECT_EQ(s.autoAdd, expected.autoAdd);
        EXPECT_EQ(s.saveLastMode, expected.saveLastMode);
        EXPECT_EQ(s.useWordBefore, expected.useWordBefore);
    }
    EXPECT_FALSE(fs::exists(EntryFile()));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsDialogTest, TheAutostartEntryChangesOnlyWithTheBox) {
    // The setting says on while no entry exists: an OK that leaves the box alone
    // does not touch the entry.
    settings.startWithWindows = 1;
    Open();
    Click("okBtn");
    EXPECT_FALSE(fs::exists(EntryFile()));

    // OK only hid the dialog, so its controls can still be clicked without another Open. Turning
    // the box off with no entry to delete must pass without an error box.
    Check("StartWinChk").click();  // off
    Click("okBtn");
    EXPECT_EQ(settings.startWithWindows, 0);
    EXPECT_FALSE(fs::exists(EntryFile()));

    Open();
    Check("StartWinChk").click();  // on
    Click("okBtn");
    EXPECT_EQ(settings.startWithWindows, 1);
    EXPECT_EQ(Stored().startWithWindows, 1);
    ASSERT_TRUE(fs::exists(EntryFile()));
    std::ifstream entry(EntryFile());
    const std::string text{std::istreambuf_iterator<char>(entry), {}};
    // The whole path, space included, has to stand in the entry in one piece.
    EXPECT_NE(text.find("/opt/num quill/bin/numquill"), std::string::npos) << text;

    Open();
    Check("StartWinChk").click();  // off again
    Click("okBtn");
    EXPECT_FALSE(fs::exists(EntryFile()));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsDialogTest, AnEntryThatCannotBeWrittenIsReportedAndLeavesTheSetting) {
    context.programPath = "numquill";  // not an absolute path: no entry can start it
    Open();
    Check("StartWinChk").click();
    Click("okBtn");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxPresenter::Kind::Error);
    // The setting must not claim an autostart that does not exist, so it stays 0 in memory and in
    // the file, and the dialog stays open for another try.
    EXPECT_EQ(settings.startWithWindows, 0);
    EXPECT_EQ(Stored().startWithWindows, 0);
    EXPECT_TRUE(actions.CurrentSettingsDialog()->isVisible());
}

TEST_F(SettingsDialogTest, AFailedSaveIsReportedAndTheDialogStaysOpen) {
    fs::create_directories(settingsFile.parent_path());
    // A regular file takes the place of a folder, so nothing can be created below it. This fails
    // for root as well, which a read-only folder would not.
    std::ofstream(settingsFile.parent_path() / "file") << "x";
    context.settingsFile = settingsFile.parent_path() / "file" / "me.dat";  // below a file
    Open();
    Check("AutoAddChk").click();
    Click("okBtn");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxPresenter::Kind::Error);
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    EXPECT_TRUE(actions.CurrentSettingsDialog()->isVisible());
}

TEST_F(SettingsDialogTest, SaveLastModeStoresTheModeInForce) {
    Open();
    // Three different modes are in play: 1 is stored, 0 is ticked here and 2 is in force. With the
    // box ticked, 2 has to win.
    Mode(0).click();
    Check("saveLastChk").click();
    Click("okBtn");
    EXPECT_EQ(settings.saveLastMode, 1);
    EXPECT_EQ(settings.startMode, modeInForce);
    EXPECT_EQ(Stored().startMode, modeInForce);
}

TEST_F(SettingsDialogTest, SetToDefaultAsksFirst) {
    Open();
    questions.answer = false;
    Click("btnDefaultPrio");
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].title, "Set default priorities");
    EXPECT_EQ(questions.asked[0].text,
              "Are you sure you want to resore the default priority database ?");
    // The answer No must stop before the callback, so the count is still 0.
    EXPECT_EQ(restored, 0);

    questions.answer = true;
    Click("btnDefaultPrio");
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone

    // Takes the place of the counter and runs inside the button's click, the only moment at which
    // the wait cursor can be seen. The exception must end in an error box that carries its text
    // and must not leave the click handler.
    restore = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        EXPECT_TRUE(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        throw std::runtime_error("The dictionary file is read-only.");
    };
    Click("btnDefaultPrio");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxPresenter::Kind::Error);
    EXPECT_TRUE(boxes.shown[0].text.contains("The dictionary file is read-only."));
}

TEST_F(SettingsDialogTest, TheCloseBoxClosesBothDialogsAndTheNextOpeningShowsCurrentValues) {
    SettingsDialog& first = Open();
    QPointer<SettingsDialog> closed(&first);
    Click("btnLearnPrio");
    EXPECT_EQ(learningShown, 1);
    Click("btnWords");
    EXPECT_EQ(wordsShown, 1);
    Check("FastDelChk").click();  // a change that is never applied

    first.close();
    // The learning dialog belongs to the settings dialog's session: its close callback runs once,
    // during close().
    EXPECT_EQ(learningClosed, 1);
    // The dialog is given up at once but destroyed later by the event loop, hence the wait below.
    // `first` must not be used after that.
    EXPECT_EQ(actions.CurrentSettingsDialog(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(settings.fastDelete, 1);
    EXPECT_FALSE(fs::exists(settingsFile));

    settings.autoAdd = 1;  // changed meanwhile, as the program may
    Open();
    // A new dialog was built from the settings: fastDelete is back at 1 because the click was
    // dropped, and autoAdd shows the value set meanwhile. After Cancel the click would have
    // survived.
    EXPECT_TRUE(Check("FastDelChk").isChecked());
    EXPECT_TRUE(Check("AutoAddChk").isChecked());
}

TEST_F(SettingsDialogTest, EnterAndEscPressNoButton) {
    SettingsDialog& dialog = Open();
    // Leaves a change pending, so that a key which pressed OK unnoticed would show up in autoAdd
    // or as a settings file.
    Check("AutoAddChk").click();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent hands the key straight to the dialog, so the test does not depend on keyboard
        // focus. A plain QDialog would close on Escape.
        QCoreApplication::sendEvent(&dialog, &press);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    EXPECT_EQ(settings.autoAdd, 0);
    EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(SettingsDialogTest, HelpOpensTheSettingsChapter) {
    Open();
    Click("helpBtn");
    EXPECT_TRUE(actions.Help().isVisible());
    EXPECT_EQ(actions.Help().source().fragment(), "settings");
}

TEST_F(SettingsDialogTest, ButtonsWhosePartIsMissingSaySo) {
    // An empty function in the context means that the program has no such part. It has to be set
    // before the first Open, which attaches the context.
    context.showLearning = nullptr;
    context.restoreDefaultPriorities = nullptr;
    Open();
    Click("btnLearnPrio");
    Click("btnDefaultPrio");
    // The missing callback is noticed before the question, so the user is not asked to confirm
    // something that cannot be done.
    EXPECT_TRUE(questions.asked.empty());
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.title, "Numquill");
        EXPECT_TRUE(box.text.endsWith("is not part of this build yet.")) << box.text.toStdString();
    }
}

}  // namespace
}  // namespace nq::test
