/*
 * Runs the whole tray program against a simulated desktop and checks what its user would see: mode
 * line, tip, icon, ticks, menus, boxes, NumLock and the files left on disk. A test first prepares
 * settings, layout or files, then starts the program, acts through the tray, the menu items or
 * simulated key presses, and compares the results. Preparation has to come before the start,
 * because the program reads its settings and dictionary then. Delayed work happens when a test
 * moves the fixture's clock on, so waits are exact and a test can look just before and just after
 * a deadline. Message boxes and dialog actions are recorded by the fixture, which lets the tests
 * count them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <fstream>
#include <iterator>

#include "capture/type_mode.h"
#include "frontends/qt/image_container.h"
#include "platform/virtual_keys.h"
#include "settings/settings_file.h"
#include "support/core_parts.h"
#include "ui_fixtures.h"

namespace nq::test {
namespace {

// Reads in binary so that two results can be compared byte for byte, with no newline translation.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest makes a new object for each test, so every test has its own fixture and nothing
// carries over from one to the next. Tests that need several starts make further local fixtures in
// a loop.
class AppTest : public ::testing::Test {
  protected:
    // Writes the settings file the program then starts with.
    void StoreSettings(const Settings& settings) {
        // The folder is made here because the program, which has not run yet, has had no chance to
        // make it.
        std::filesystem::create_directories(fixture.SettingsFile().parent_path());
        ASSERT_TRUE(SaveSettings(settings, fixture.SettingsFile()));
    }
    // Gives the values the assertions rely on explicitly. Tests that store no file count on the
    // program's own default mode being SingleTap too, which AFirstStartWritesTheDefaultSettings
    // checks.
    static Settings Defaults() {
        Settings s;
        s.alphaLevel = 225;
        s.startMode = kSingleTap;
        return s;
    }

    NumquillApp& Start() { return fixture.Start(); }
    // Form, Tray, Item, Ticked and Mode all go through fixture.app, so they may be used only after
    // Start.
    KeypadForm& Form() { return fixture.app->Form(); }
    SysTray& Tray() { return Form().Tray(); }
    QAction* Item(const char* name) {
        // findChild searches all descendants, so one name finds an item of the tray menu or of its
        // submenus. A missing name is reported as a failure with that name, and the result is then
        // null.
        auto* item = Tray().Menu().findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The names of the ticked mode items.
    std::vector<std::string> Ticked() {
        // Collects every ticked item instead of stopping at the first, so a comparison with a
        // one-name list also fails when two modes are ticked at once. The names come in the order
        // of the list below, and an empty result is what Off gives.
        std::vector<std::string> ticked;
        for (const char* name : {"mnuMultiTap", "mnuSingleTap", "mnuSingleTapPlus", "mnuNumbers"}) {
            if (Item(name)->isChecked()) {
                ticked.emplace_back(name);
            }
        }
        return ticked;
    }
    int Mode() { return fixture.app->TheCore().Mode(); }

    AppFixture fixture;
};

// Ties a mode to the menu item that chooses it, so that one loop can drive and check all the
// modes.
struct ModeView {
    int mode;
    const char* item;  // nullptr: Off has no item
};
// The tests index this table with the mode constants themselves, as in kModeViews[kOff], so each
// row must stand at the position equal to its mode's value. A new or moved mode needs its row in
// the matching place.
constexpr ModeView kModeViews[] = {{kMultiTap, "mnuMultiTap"},
                                   {kSingleTap, "mnuSingleTap"},
                                   {kSingleTapPlus, "mnuSingleTapPlus"},
                                   {kNumbers, "mnuNumbers"},
                                   {kOff, nullptr}};

// Checks the three places that show the mode together: the window's line, the tray tip and the
// tray icon. The ticks are left to the caller, since Off has none.
void ExpectShows(KeypadForm& form, SysTray& tray, const ModeView& view) {
    const std::string name = TypeModeSwitch::ModeName(view.mode);
    EXPECT_EQ(form.ModeLine().toStdString(), name);
    EXPECT_EQ(tray.ToolTip().toStdString(), "Numquill 1.0.0.1 (" + name + ")");
    // The icon's colour is sampled at one pixel of the 16-pixel image, one in from the left edge
    // and halfway down. A new icon drawing must keep the mode's colour at that point.
    EXPECT_EQ(tray.CurrentIcon().pixmap(16).toImage().pixelColor(1, 8),
              ImageContainer::ModeColour(view.mode))
        << name;
}

// SingleTapPlus is stored because it differs from the default, so the test fails if the file is
// ignored and the default mode is used.
TEST_F(AppTest, StartsInTheStoredModeWithTheWindowShownAndTheKeysTaken) {
    Settings s = Defaults();
    s.startMode = kSingleTapPlus;
    StoreSettings(s);
    Start();
    EXPECT_EQ(Mode(), kSingleTapPlus);
    ExpectShows(Form(), Tray(), kModeViews[kSingleTapPlus]);
    EXPECT_EQ(Ticked(), std::vector<std::string>{"mnuSingleTapPlus"});
    EXPECT_TRUE(Form().isVisible());
    EXPECT_TRUE(Form().IsTopMost());
    EXPECT_TRUE(Tray().IsShown());
    EXPECT_TRUE(fixture.app->TheCore().KeysTaken());
    EXPECT_TRUE(fixture.Desktop().numLockOn);
    EXPECT_EQ(Form().InfoLine(), "");
    // 225 of 255 is about 0.882. The tolerance of 0.005 is a little more than one step of 1/255,
    // about 0.0039, so rounding to a whole level passes.
    EXPECT_NEAR(Form().windowOpacity(), 225 / 255.0, 0.005);
}

TEST_F(AppTest, AFirstStartWritesTheDefaultSettings) {
    Start();
    EXPECT_TRUE(std::filesystem::exists(fixture.SettingsFile()));
    EXPECT_EQ(Mode(), kSingleTap);
}

TEST_F(AppTest, AStoredOpacityOutsideTheSlidersRangeIsClamped) {
    // Both values lie below the lower limit and must come up to 140, which is about 0.55 as window
    // opacity and so passes the check above 0.5. Each value gets its own fixture because the
    // settings are read at the start.
    for (const auto& [stored, applied] : {std::pair{20, 140}, std::pair{0, 140}}) {
        AppFixture f;
        std::filesystem::create_directories(f.SettingsFile().parent_path());
        Settings s = Defaults();
        s.alphaLevel = stored;
        ASSERT_TRUE(SaveSettings(s, f.SettingsFile()));
        f.Start();
        EXPECT_EQ(f.app->Form().OpacityLevel(), applied) << stored;
        EXPECT_GT(f.app->Form().windowOpacity(), 0.5) << stored;
    }
}

TEST_F(AppTest, AMinimisedStartShowsNoWindowButTheTrayAndTheHook) {
    Settings s = Defaults();
    s.startMinimized = 1;
    StoreSettings(s);
    Start();
    EXPECT_FALSE(Form().isVisible());
    EXPECT_TRUE(Tray().IsShown());
    EXPECT_TRUE(fixture.app->TheCore().KeysTaken());
    EXPECT_FALSE(Form().KeyImage(5).isNull());  // loaded before the window was hidden
}

// After each change the window icon is checked as well as the tray icon, at the same sample pixel.
TEST_F(AppTest, EachModeShowsOnTheModeLineTheTipTheIconAndTheTicks) {
    Start();
    for (const ModeView& view : kModeViews) {
        if (view.item != nullptr) {
            Item(view.item)->trigger();
        } else {
            // Off cannot be reached from the menu, so it is set directly on the core's mode
            // switch. The display must follow that change as it follows a menu click.
            CoreParts(fixture.app->TheCore()).modes.SetTypeMode(kOff);
        }
        EXPECT_EQ(Mode(), view.mode);
        ExpectShows(Form(), Tray(), view);
        const std::vector<std::string> expected =
            view.item ? std::vector<std::string>{view.item} : std::vector<std::string>{};
        EXPECT_EQ(Ticked(), expected) << view.mode;
        EXPECT_EQ(Form().windowIcon().pixmap(16).toImage().pixelColor(1, 8),
                  ImageContainer::ModeColour(view.mode));
    }
}

// The modes go round in a ring: SingleTap, SingleTapPlus, Numbers, Off, MultiTap, and on to
// SingleTap.
TEST_F(AppTest, AClickMovesToTheNextModeAndADoubleClickMovesTwice) {
    Start();  // SingleTap
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kSingleTapPlus);
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    // A double click reaches the program as a Trigger followed by a DoubleClick, and each moves
    // one mode on: from SingleTapPlus to Numbers, then to Off.
    Tray().Icon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(Mode(), kOff);
    ExpectShows(Form(), Tray(), kModeViews[kOff]);
    EXPECT_TRUE(Ticked().empty());
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kMultiTap);
    // Context is the request for the menu, so it must leave the mode as it is.
    Tray().Icon().activated(QSystemTrayIcon::Context);
    EXPECT_EQ(Mode(), kMultiTap);
}

TEST_F(AppTest, ClicksOnTheIconWhileTheMenuIsOpenDoNothing) {
    Start();
    Tray().Menu().popup(QPoint(10, 10));
    // Without this check the next click could be tested with no menu open, and the test would not
    // show what its name says.
    ASSERT_TRUE(Tray().Menu().isVisible());
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kSingleTap);
    Tray().Menu().hide();
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kSingleTapPlus);
}

TEST_F(AppTest, OutsideAnEnglishLayoutNoModeButOffIsTaken) {
    Start();  // SingleTap
    fixture.Desktop().Win(1).layout = sim::SimDesktop::kHebrew;
    // A checkable action changes its tick when triggered, before the program can refuse the mode,
    // so the ticks must be put back after a refusal. The list ends with the current mode's own
    // item, whose tick must also survive being clicked.
    for (const char* item : {"mnuMultiTap", "mnuSingleTapPlus", "mnuNumbers", "mnuSingleTap"}) {
        Item(item)->trigger();
        EXPECT_EQ(Mode(), kSingleTap) << item;
        ExpectShows(Form(), Tray(), kModeViews[kSingleTap]);
        EXPECT_EQ(Ticked(), std::vector<std::string>{"mnuSingleTap"}) << item;
    }
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kSingleTap);
}

TEST_F(AppTest, TheMenuHasItsItemsInOrder) {
    Start();
    struct Entry {
        const char* name;
        const char* caption;  // nullptr: a separator
        const char* shortcut;
    };
    const std::vector<Entry> top = {
        {"mnuShow", "Main Window", ""}, {"mnuTypes", "Type Mode", ""},
        {"sep2", nullptr, ""},          {"SettingsMenu", "Settings", ""},
        {"mnuWords", "Words", ""},      {"mnuHelp", "Help", ""},
        {"sep1", nullptr, ""},          {"exitTrayMenu", "Exit", "F12"}};
    const std::vector<Entry> types = {{"mnuMultiTap", "MultiTap", ""},
                                      {"mnuSingleTap", "SingleTap", ""},
                                      {"mnuSingleTapPlus", "SingleTap+", ""},
                                      {"mnuNumbers", "Numbers", ""}};
    const std::vector<Entry> help = {
        {"mnuHelpContents", "Help Contents", "F1"},   {"sep11", nullptr, ""},
        {"bugmnu", "Report a bug/Send feedback", ""}, {"sep12", nullptr, ""},
        {"updatesMenu", "Check for Updates", ""},     {"mnuAbout", "About", ""}};
    // The assertions in this lambda leave only the lambda, so a menu with the wrong number of
    // items is reported and the other menus are still checked. The size is compared first because
    // the loop indexes both lists with the same counter.
    auto expectMenu = [](const QMenu* menu, const std::vector<Entry>& entries) {
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QAction* action = actions[static_cast<qsizetype>(i)];
            EXPECT_EQ(action->objectName().toStdString(), entries[i].name);
            // A null caption stands for a separator, and it also skips the text and shortcut
            // checks, which mean nothing there.
            EXPECT_EQ(action->isSeparator(), entries[i].caption == nullptr) << entries[i].name;
            if (entries[i].caption != nullptr) {
                EXPECT_EQ(action->text().toStdString(), entries[i].caption);
                EXPECT_EQ(action->shortcut().toString().toStdString(), entries[i].shortcut);
            }
        }
    };
    expectMenu(&Tray().Menu(), top);
    expectMenu(Item("mnuTypes")->menu(), types);
    expectMenu(Item("mnuHelp")->menu(), help);
    // The shortcut text of an item in a context menu can be hidden by the platform's style, so
    // having F12 set does not by itself prove that the user sees it.
    EXPECT_TRUE(Item("exitTrayMenu")->isShortcutVisibleInContextMenu());
}

TEST_F(AppTest, TheDialogItemsReachTheirActions) {
    Start();
    Item("SettingsMenu")->trigger();
    Item("mnuHelpContents")->trigger();
    Item("bugmnu")->trigger();
    Item("updatesMenu")->trigger();
    Item("mnuAbout")->trigger();
    EXPECT_EQ(fixture.actions.settings, 1);
    // The help action records the argument of each call, so this one-element list checks both that
    // it was called once and what it was given.
    EXPECT_EQ(fixture.actions.help, std::vector<bool>{false});
    EXPECT_EQ(fixture.actions.feedback, 1);
    EXPECT_EQ(fixture.actions.updates, 1);
    EXPECT_EQ(fixture.actions.about, 1);
}

TEST_F(AppTest, SettingsWaitWhileAModalWindowIsOpen) {
    Start();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    // The dialog becomes the active modal widget only once it is really shown, so the test waits
    // for that before it tries the menu item.
    ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    Item("SettingsMenu")->trigger();
    EXPECT_EQ(fixture.actions.settings, 0);
    ASSERT_EQ(fixture.boxes.shown.size(), 1u);
    EXPECT_EQ(fixture.boxes.shown[0].title, "Numquill");
    EXPECT_EQ(fixture.boxes.shown[0].text,
              "Please close the all opened dialog boxs from Numquill before trying to open the "
              "Settings form");
}

TEST_F(AppTest, F1OverTheKeypadWindowOpensTheHelp) {
    Start();
    // The key press goes to whichever window has the focus, so the keypad window must have it
    // before F1 is sent.
    fixture.Desktop().Focus(Form().KeypadWindow());
    fixture.Desktop().UserPress(vk::F1);
    fixture.clock.RunFor(10);
    EXPECT_EQ(fixture.actions.help, std::vector<bool>{false});
}

TEST_F(AppTest, AnErrorMetWhileTypingIsShownInABoxAfterwards) {
    Start();
    ErrorMessage& errors = CoreParts(fixture.app->TheCore()).errors;
    errors.Set("Word must be with only letters (a-z;A-Z) and without spaces");
    errors.ArmIfPending();
    // The box is due 100 ms after the error is armed: at 99 ms there must be none, and one more
    // millisecond brings it.
    fixture.clock.RunFor(99);
    EXPECT_TRUE(fixture.boxes.shown.empty());
    fixture.clock.RunFor(1);
    ASSERT_EQ(fixture.boxes.shown.size(), 1u);
    EXPECT_EQ(fixture.boxes.shown[0].kind, BoxPresenter::Kind::Error);
    EXPECT_EQ(fixture.boxes.shown[0].title, "Numquill");
    EXPECT_EQ(fixture.boxes.shown[0].text,
              "Word must be with only letters (a-z;A-Z) and without spaces");

    // Emptied before the timer fired: no box.
    errors.Set("again");
    errors.ArmIfPending();
    errors.Set("");
    // Twice the delay is given, so a timer that was still going to show a box would have done so.
    // The count stays at the one box from before.
    fixture.clock.RunFor(200);
    EXPECT_EQ(fixture.boxes.shown.size(), 1u);
}

TEST_F(AppTest, TheDictionaryIsMadeFromTheFactoryOneAndTypingPredictsWords) {
    Start();
    const auto dictionary =
        std::filesystem::path(fixture.folder.path().toStdString()) / "data" / "dic.dat";
    EXPECT_TRUE(std::filesystem::exists(dictionary));
    EXPECT_TRUE(fixture.boxes.shown.empty());
    // SingleTap+: pad 4 9 5 5 6 is "hello", accepted with Space.
    CoreParts(fixture.app->TheCore()).modes.SetTypeMode(kSingleTapPlus);
    for (int key : {vk::Numpad4, vk::Numpad9, vk::Numpad5, vk::Numpad5, vk::Numpad6, vk::Space}) {
        // UserPress goes through the simulated desktop as a real key would, so this covers the way
        // from the hook through the prediction to the text in the field.
        fixture.Desktop().UserPress(key);
        fixture.clock.RunFor(150);
    }
    EXPECT_EQ(fixture.Desktop().Field().Text(), "hello ");
    fixture.app->Exit();
}

// A dictionary that cannot be read must not be lost: its bytes are kept under another name, the
// user is told that name, and a new dictionary is opened in its place.
TEST_F(AppTest, ADamagedDictionaryIsPutAsideAndTheUserToldWhere) {
    const auto data = std::filesystem::path(fixture.folder.path().toStdString()) / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "dic.dat", std::ios::binary) << "this is not a database";
    Start();
    // The box waits for the first turn of the clock, so the startup finishes before anything modal
    // can hold it up.
    EXPECT_TRUE(fixture.boxes.shown.empty()) << "not from inside the startup";
    fixture.clock.RunFor(1);
    ASSERT_EQ(fixture.boxes.shown.size(), 1u);
    const std::string text = fixture.boxes.shown[0].text.toStdString();
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        // rfind with position 0 is a prefix test. A name that starts with dic is counted as the
        // file put aside, unless it is the new dic.dat or one of its companions.
        const std::string name = entry.path().filename().string();
        // The new file's write-ahead log (dic.dat-wal, dic.dat-shm) is its own.
        if (name != "dic.dat" && name.rfind("dic", 0) == 0 && name.rfind("dic.dat-", 0) != 0) {
            ++aside;
            EXPECT_NE(text.find(name), std::string::npos) << text;
            EXPECT_EQ(ReadFile(entry.path()), "this is not a database");
        }
    }
    // Without this count the checks in the loop would pass unseen when no file had been put aside
    // at all.
    EXPECT_EQ(aside, 1u);
    EXPECT_TRUE(fixture.app->TheCore().Words().IsOpen());
}

TEST_F(AppTest, ClosingTheWindowHidesItAndTheProgramGoesOn) {
    Start();
    // Closing must not end the program: the keys stay taken and the tray stays shown, and the Main
    // Window item brings the window back with its key images.
    Form().close();
    EXPECT_FALSE(Form().isVisible());
    EXPECT_TRUE(Tray().IsShown());
    EXPECT_TRUE(fixture.app->TheCore().KeysTaken());
    EXPECT_FALSE(fixture.app->HasEnded());
    EXPECT_EQ(fixture.finished, 0);
    Item("mnuShow")->trigger();
    EXPECT_TRUE(Form().isVisible());
    EXPECT_FALSE(Form().KeyImage(0).isNull());
}

TEST_F(AppTest, WithoutATrayTheWindowMinimisesAndSaysWhyOnce) {
    // Set before Start, because the program looks for a tray while it starts.
    fixture.trayAvailable = false;
    Start();
    EXPECT_EQ(Form().InfoLine(), "No system tray found");
    EXPECT_FALSE(Tray().IsShown());
    // With no tray icon to bring a hidden window back, closing minimises the window so that the
    // user can still reach it.
    Form().close();
    EXPECT_TRUE(Form().isMinimized());
    EXPECT_FALSE(fixture.app->HasEnded());
    fixture.app->ShowKeypadWindow();
    EXPECT_FALSE(Form().isMinimized());
}

TEST_F(AppTest, ExitSavesTheModeInForceWhenAskedToAndLeavesTheKeyboardAsFound) {
    Settings s = Defaults();
    s.saveLastMode = 1;
    StoreSettings(s);
    Start();
    // Numbers differs from the stored SingleTap, so finding it in the file afterwards proves that
    // the exit wrote the mode in force.
    Item("mnuNumbers")->trigger();
    Item("exitTrayMenu")->trigger();

    EXPECT_TRUE(fixture.app->HasEnded());
    EXPECT_EQ(fixture.finished, 1);
    EXPECT_FALSE(Tray().IsShown());
    EXPECT_FALSE(Form().isVisible());
    EXPECT_EQ(fixture.actions.closed, 1);
    EXPECT_FALSE(fixture.app->TheCore().KeysTaken());
    // NumLock was off before the start and the program turned it on, so off is the state it has to
    // leave behind.
    EXPECT_FALSE(fixture.Desktop().numLockOn);
    EXPECT_TRUE(fixture.boxes.shown.empty());
    Settings stored;
    LoadSettings(stored, fixture.SettingsFile());
    EXPECT_EQ(stored.startMode, kNumbers);
    EXPECT_EQ(stored.saveLastMode, 1);
}

TEST_F(AppTest, ExitLeavesTheSettingsFileAloneUnlessAskedToSave) {
    StoreSettings(Defaults());
    const std::string before = ReadFile(fixture.SettingsFile());
    Start();
    // The mode is changed first, so that a file written by mistake would differ from the one
    // stored.
    Item("mnuMultiTap")->trigger();
    fixture.app->Exit();
    EXPECT_TRUE(fixture.app->HasEnded());
    EXPECT_EQ(ReadFile(fixture.SettingsFile()), before);
}

TEST_F(AppTest, F12EndsTheProgramOnTheNextTurnOfTheLoop) {
    Start();
    fixture.Desktop().UserPress(vk::F12);
    // The keyboard is given back inside the key press itself, while the rest of the exit waits for
    // the next turn of the clock.
    EXPECT_FALSE(fixture.app->TheCore().KeysTaken());
    EXPECT_FALSE(fixture.Desktop().numLockOn);
    EXPECT_FALSE(fixture.app->HasEnded());  // not from inside the hook
    fixture.clock.RunFor(1);
    EXPECT_TRUE(fixture.app->HasEnded());
    EXPECT_EQ(fixture.finished, 1);
    EXPECT_EQ(fixture.actions.closed, 1);
}

TEST_F(AppTest, AFailedSaveAtExitIsReported) {
    // The settings folder cannot be made: a file stands where it should be.
    std::ofstream(fixture.SettingsFile().parent_path()) << "not a folder";
    Start();
    // No settings file can be stored in this test, so the flag is set on the running program's
    // settings instead.
    fixture.app->settings.saveLastMode = 1;
    fixture.app->Exit();
    EXPECT_TRUE(fixture.app->HasEnded());
    // One box is expected over the start and the exit together.
    ASSERT_EQ(fixture.boxes.shown.size(), 1u);
    EXPECT_EQ(fixture.boxes.shown[0].kind, BoxPresenter::Kind::Error);
    EXPECT_FALSE(fixture.boxes.shown[0].text.isEmpty());
    EXPECT_FALSE(fixture.app->TheCore().KeysTaken());  // the exit went on
}

TEST_F(AppTest, StartingOutsideAnEnglishLayoutStartsOffAndEnglishBringsTheStartMode) {
    Settings s = Defaults();
    s.startMode = kNumbers;
    StoreSettings(s);
    fixture.Desktop().Win(1).layout = sim::SimDesktop::kHebrew;
    Start();
    EXPECT_EQ(Mode(), kOff);
    ExpectShows(Form(), Tray(), kModeViews[kOff]);
    EXPECT_TRUE(Ticked().empty());
    EXPECT_EQ(Form().InfoLine(), "Not in English layout");
    // Lets time pass in the foreign layout before switching, so the return to English is a change
    // met while running and not part of the start.
    fixture.clock.RunFor(300);
    fixture.Desktop().Win(1).layout = sim::SimDesktop::kEnglishUS;
    // The program notices the new layout by itself as the clock runs, here within 100 ms, and then
    // takes the stored start mode and clears the message.
    fixture.clock.RunFor(100);
    EXPECT_EQ(Mode(), kNumbers);
    ExpectShows(Form(), Tray(), kModeViews[kNumbers]);
    EXPECT_EQ(Form().InfoLine(), "");
}

// The tray is a way into the typing modes as the NumLock key is: the pad must give
// its digits there, not move the caret.
TEST_F(AppTest, TheTrayTurnsNumLockOnWithAnyModeButOff) {
    Settings s = Defaults();
    s.startMode = kOff;
    StoreSettings(s);
    Start();
    ASSERT_FALSE(fixture.Desktop().numLockOn);
    Tray().Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(Mode(), kMultiTap);
    EXPECT_TRUE(fixture.Desktop().numLockOn);
    for (const char* item : {"mnuSingleTapPlus", "mnuNumbers"}) {
        // Both Off and the cleared NumLock are set again for each item, otherwise the light left
        // on by the step before would hide an item that does not turn it on.
        CoreParts(fixture.app->TheCore()).modes.SetTypeMode(kOff);
        fixture.Desktop().numLockOn = false;
        Item(item)->trigger();
        EXPECT_TRUE(fixture.Desktop().numLockOn) << item;
    }
}

// However the program ends, NumLock is as the user had it before the program started.
TEST_F(AppTest, EveryExitPutsNumLockBackAsItWasFound) {
    enum class Way { F12, ExitItem, QuitRequest };
    // Both starting states are needed: with NumLock off at first, an exit that leaves it alone
    // fails, and with it on at first, an exit that simply turns it off fails. Two states and three
    // ways out make six separate runs.
    for (const bool before : {false, true}) {
        for (const Way way : {Way::F12, Way::ExitItem, Way::QuitRequest}) {
            AppFixture f;
            f.Desktop().numLockOn = before;
            f.Start();  // SingleTap: NumLock on while it runs
            ASSERT_TRUE(f.Desktop().numLockOn);
            switch (way) {
                case Way::F12:
                    f.Desktop().UserPress(vk::F12);
                    // F12 ends the program only on the next turn of the clock. The other two ways
                    // are finished when their call returns.
                    f.clock.RunFor(1);
                    break;
                case Way::ExitItem:
                    f.app->Form().Tray().Menu().findChild<QAction*>("exitTrayMenu")->trigger();
                    break;
                case Way::QuitRequest:
                    f.app->Exit();
                    break;
            }
            ASSERT_TRUE(f.app->HasEnded());
            EXPECT_EQ(f.Desktop().numLockOn, before) << static_cast<int>(way);
        }
    }
    // Ended without the real exit (the object destroyed): the same.
    fixture.Desktop().numLockOn = false;
    Start();
    // Destroys the program without calling Exit, so the destructor has to put NumLock back by
    // itself.
    fixture.app.reset();
    EXPECT_FALSE(fixture.Desktop().numLockOn);
}

}  // namespace
}  // namespace nq::test
