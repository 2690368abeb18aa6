// Smoke tests of the Win32 dialogs under wine: each opens showing the current values,
// its buttons do what the shell's forms say, and nothing is saved that should not be.
#include <gtest/gtest.h>
#include "platform/win32/win32_api.h"

#include <commctrl.h>

#include <array>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "frontends/win32/win32_learn_dialog.h"
#include "frontends/win32/win32_settings_dialog.h"
#include "frontends/win32/win32_words_window.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_text.h"
#include "recording_boxes.h"
#include "settings/settings_file.h"
#include "support/temp_dictionary.h"

namespace nq::win32::test {
namespace {

using nq::test::TempDictionary;
using nq::test::TempFolder;

// Notes each call before giving its result, so a test sees what was tried even when works is false
// and the change fails.
struct RecordingAutostart : Autostart {
    bool SetRunValue(const std::string& name, const std::string& command) override {
        calls.push_back("set " + name + " " + command);
        return works;
    }
    bool DeleteRunValue(const std::string& name) override {
        calls.push_back("delete " + name);
        return works;
    }
    std::vector<std::string> calls;
    bool works = true;
};

// Registers the slider, progress bar and list view classes, which must exist before a dialog can
// create such controls. Each fixture calls it; calling it again does no harm.
void InitControls() {
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

void Click(DialogFrame& frame, int id) {
    // The message is sent, not posted, so the button's handler has finished when Click returns and
    // its effects can be checked at once.
    SendMessageW(frame.Control(id), BM_CLICK, 0, 0);
}

std::string Caption(HWND control) {
    // GetWindowTextW also writes a closing zero, hence the extra place; the resize then cuts the
    // string to the characters copied. "Words" takes a buffer of 6 and ends with length 5.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

class SettingsDialogTest : public ::testing::Test {
  protected:
    using D = Win32SettingsDialog;

    SettingsDialogTest() {
        InitControls();
        settings = {200, 2, 1, 0, 0, 1, 0, 0, 1};
        // The file is only named here, not written. A test can therefore tell from its existence
        // whether the dialog saved anything.
        file = folder.Path() / "me.dat";
    }

    D& Open() {
        // The callbacks only count or record. The settings, by contrast, are the fixture's own,
        // and a test reads them after OK to see what was applied.
        dialog = std::make_unique<D>(
            D::Context{{settings, file, autostart, "C:\\Program Files\\Numquill\\numquill.exe",
                        [] { return 1; }, [this](int level) { previewed.push_back(level); }},
                       [this] { ++restored; },
                       [this](bool showSettings) { helped.push_back(showSettings); },
                       {},
                       {},
                       [this] { ++closeRequests; }},
            boxes, nullptr);
        dialog->Show();
        clock.WaitFor(20);
        return *dialog;
    }

    bool Checked(int id) const { return IsDlgButtonChecked(dialog->Handle(), id) == BST_CHECKED; }
    void MoveSlider(int value) {
        HWND slider = dialog->Frame().Control(D::kSlider1);
        // Setting the position by message does not notify the parent window. The scroll message
        // that a drag would cause is therefore sent by hand, naming the slider in its last
        // parameter.
        SendMessageW(slider, TBM_SETPOS, TRUE, value);
        SendMessageW(dialog->Handle(), WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(slider));
    }

    Win32Clock clock;
    TempFolder folder;
    std::filesystem::path file;
    Settings settings;
    RecordingBoxes boxes;
    RecordingAutostart autostart;
    std::vector<int> previewed;
    std::vector<bool> helped;
    int restored = 0;
    int closeRequests = 0;
    // Last member, so destroyed first: the dialog was given the settings, boxes and autostart
    // above it, and they must outlive it.
    std::unique_ptr<D> dialog;
};

TEST_F(SettingsDialogTest, OpensShowingTheSettingsInForceWithTheCaptionsAndSize) {
    D& d = Open();
    ASSERT_NE(d.Handle(), nullptr);
    EXPECT_TRUE(d.IsVisible());
    EXPECT_EQ(Caption(d.Handle()), "Settings");
    RECT client{};
    GetClientRect(d.Handle(), &client);
    // The size is checked on the client area, without borders and title bar. Px turns the layout's
    // twips into pixels, as it does for the OK button below.
    EXPECT_EQ(client.right, d.Frame().Px(9210));
    EXPECT_EQ(client.bottom, d.Frame().Px(3960));
    EXPECT_EQ(GetWindowLongPtrW(d.Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(d.ReadControls(), SettingsForm::ControlsFor(settings));
    EXPECT_TRUE(previewed.empty()) << "filling the slider previews nothing";
    EXPECT_EQ(Caption(d.Frame().Control(D::kStartWinChk)), "Start with Windows");
    EXPECT_EQ(Caption(d.Frame().Control(D::kBtnLearnPrio)), "Teach Numquill your words");
    EXPECT_EQ(Caption(d.Frame().Control(D::kWordBeforeChk)),
              "Use the word before to order suggestions");
    // The mode buttons have consecutive ids, so adding 2 reaches the third of the five modes.
    EXPECT_EQ(Caption(d.Frame().Control(D::kOpTypeMode0 + 2)), "SingleTap+");
    EXPECT_EQ(SendMessageW(d.Frame().Control(D::kSlider1), TBM_GETRANGEMIN, 0, 0), 140);
    EXPECT_EQ(SendMessageW(d.Frame().Control(D::kSlider1), TBM_GETLINESIZE, 0, 0), 5);
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_NE(SendMessageW(d.Frame().Control(D::kModeImage0 + mode), STM_GETICON, 0, 0), 0)
            << "mode " << mode << " has its coloured picture";
    }
    // The control sitting at a place given in twips: OK at 5040, 3480.
    RECT ok{};
    GetWindowRect(d.Frame().Control(D::kOkBtn), &ok);
    // GetWindowRect gives screen coordinates. A null source window stands for the screen, and the
    // count of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, d.Handle(), reinterpret_cast<POINT*>(&ok), 2);
    EXPECT_EQ(ok.left, d.Frame().Px(5040));
    EXPECT_EQ(ok.top, d.Frame().Px(3480));
}

TEST_F(SettingsDialogTest, OkAppliesWritesTheFileAndTheAutostartEntryAndHides) {
    D& d = Open();
    // Each click flips a box from its starting value: starting with Windows goes from 0 to 1,
    // while fast delete and the word before go from 1 to 0. The stored values further down must
    // show exactly that.
    Click(d.Frame(), D::kStartWinChk);
    Click(d.Frame(), D::kOpTypeMode0 + 3);
    Click(d.Frame(), D::kFastDelChk);
    Click(d.Frame(), D::kWordBeforeChk);
    MoveSlider(145);
    EXPECT_EQ(previewed, std::vector<int>{145}) << "the keypad window shows the level at once";
    Click(d.Frame(), D::kOkBtn);
    EXPECT_FALSE(d.IsVisible());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(autostart.calls,
              std::vector<std::string>{"set Numquill C:\\Program Files\\Numquill\\numquill.exe"});
    // Loaded into a new object, so the values compared are those written to the file and not the
    // ones in memory.
    Settings stored;
    LoadSettings(stored, file);
    EXPECT_EQ(stored.alphaLevel, 145);
    EXPECT_EQ(stored.startMode, 3);
    EXPECT_EQ(stored.startWithWindows, 1);
    EXPECT_EQ(stored.fastDelete, 0);
    EXPECT_EQ(stored.useWordBefore, 0);
    EXPECT_EQ(settings.startMode, 3);

    // Shown again: the controls as left, and a second OK touches the entry no more.
    d.Show();
    Click(d.Frame(), D::kOkBtn);
    // Starting with Windows did not change between the two OKs, so the first call stays the only
    // one.
    EXPECT_EQ(autostart.calls.size(), 1u);
}

TEST_F(SettingsDialogTest, CancelAppliesAndWritesNothingButThePreviewStays) {
    D& d = Open();
    const Settings before = settings;
    // 140 is the lowest position the slider allows.
    MoveSlider(140);
    Click(d.Frame(), D::kAutoAddChk);
    Click(d.Frame(), D::kCancelBtn);
    EXPECT_FALSE(d.IsVisible());
    // One preview and no second one: Cancel does not send the old level again.
    EXPECT_EQ(previewed, std::vector<int>{140});
    EXPECT_EQ(settings.alphaLevel, before.alphaLevel);
    EXPECT_EQ(settings.autoAdd, before.autoAdd);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(autostart.calls.empty());
    d.Show();
    EXPECT_TRUE(Checked(D::kAutoAddChk)) << "the controls keep the user's changes";
}

TEST_F(SettingsDialogTest, AFailedAutostartChangeIsSaidAndKeepsTheDialogOpen) {
    // The change is still tried, but reports failure.
    autostart.works = false;
    D& d = Open();
    Click(d.Frame(), D::kStartWinChk);
    Click(d.Frame(), D::kOkBtn);
    EXPECT_TRUE(d.IsVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("could not add itself"), std::string::npos) << boxes.shown[0];
    // The setting in force stays 0, in step with the autostart entry that could not be made.
    EXPECT_EQ(settings.startWithWindows, 0);
}

TEST_F(SettingsDialogTest, ButtonsKeysAndTheCloseBox) {
    D& d = Open();
    // "or Save last used mode" greys the mode buttons; clearing it brings them back.
    Click(d.Frame(), D::kSaveLastChk);
    // The first and the last of the five buttons stand for the group.
    EXPECT_FALSE(IsWindowEnabled(d.Frame().Control(D::kOpTypeMode0)));
    Click(d.Frame(), D::kSaveLastChk);
    EXPECT_TRUE(IsWindowEnabled(d.Frame().Control(D::kOpTypeMode0 + 4)));

    // Enter and Esc press no button.
    SetFocus(d.Frame().Control(D::kFastDelChk));
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        MSG down{d.Frame().Control(D::kFastDelChk), WM_KEYDOWN, key, 0, 0, {}};
        // The same order as in a message loop: the frame gets the key first, and only a key it
        // does not take goes on to the control.
        if (!d.Frame().HandleDialogKeys(down)) {
            DispatchMessageW(&down);
        }
    }
    clock.WaitFor(20);
    EXPECT_TRUE(d.IsVisible());
    EXPECT_FALSE(std::filesystem::exists(file));

    Click(d.Frame(), D::kHelpBtn);
    EXPECT_EQ(helped, std::vector<bool>{true}) << "help opens at the settings";

    Click(d.Frame(), D::kBtnDefaultPrio);
    // answer starts as false, so the first click asks and then restores nothing.
    EXPECT_EQ(restored, 0) << "answered No";
    boxes.answer = true;
    Click(d.Frame(), D::kBtnDefaultPrio);
    EXPECT_EQ(restored, 1);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0],
              "[No] Set default priorities: Are you sure you want to resore the default priority "
              "database ?");

    SendMessageW(d.Handle(), WM_CLOSE, 0, 0);
    // The close box reports to its callback and, like the keys above, saves nothing.
    EXPECT_EQ(closeRequests, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

class LearnDialogTest : public ::testing::Test {
  protected:
    using D = Win32LearnDialog;

    // The starting priorities, 5 for "cat" and 9 for "the", are the base for the sums in the tests
    // below.
    LearnDialogTest() : words({{"cat", 5}, {"the", 9}}) {
        InitControls();
        words.OpenInto(dictionary);
        dialog = std::make_unique<D>(
            dictionary, [this] { ++resets; }, boxes, nullptr, [this] { ++closes; });
        dialog->Show();
        clock.WaitFor(20);
    }

    // As typed: the box's whole text replaced.
    void SetText(int id, const std::string& text) {
        HWND box = dialog->Frame().Control(id);
        // Selects everything and replaces it, which makes the box report a change as typing does.
        // Setting the text of a multiline box directly sends no such notice, and the Learn button
        // could not follow it.
        SendMessageW(box, EM_SETSEL, 0, -1);
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    }
    bool Enabled(int id) { return IsWindowEnabled(dialog->Frame().Control(id)) != FALSE; }
    int Priority(const std::string& word) {
        const auto found = dictionary.FindWord(word);
        // -1 means that the word is not in the dictionary, which a test must be able to tell from
        // a known word with priority 0.
        return found ? found->priority : -1;
    }

    Win32Clock clock;
    TempDictionary words;
    Dictionary dictionary;
    RecordingBoxes boxes;
    int resets = 0;
    int closes = 0;
    // Destroyed before the dictionary and the boxes it was given.
    std::unique_ptr<D> dialog;
};

TEST_F(LearnDialogTest, LearnsTheBoxAndTheChosenFileInOneRun) {
    D& d = *dialog;
    EXPECT_EQ(Caption(d.Handle()), "Show me your world...");
    EXPECT_FALSE(Enabled(D::kBtnLearn)) << "nothing to learn yet";
    EXPECT_EQ(IsDlgButtonChecked(d.Handle(), D::kOpAdd), BST_CHECKED);
    SetText(D::kTxtLearn, "cat cat\r\ncat");
    EXPECT_TRUE(Enabled(D::kBtnLearn));
    SetText(D::kTxtLearn, "");
    EXPECT_FALSE(Enabled(D::kBtnLearn));

    const std::filesystem::path text = words.Folder() / L"words.txt";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the dialog reads it.
    std::ofstream(text) << "the dog.\r\nthe end";
    std::vector<std::filesystem::path> asked;
    d.SetFileChooser([&](HWND, const std::filesystem::path& folder) {
        asked.push_back(folder);
        return text;
    });
    Click(d.Frame(), D::kBrowseBtn);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(Enabled(D::kBtnLearn)) << "a file to learn";
    // Case and punctuation do not count: this is "cat" twice. The file, learned in the same run,
    // holds "the" twice and "dog" and "end" once each.
    SetText(D::kTxtLearn, "Cat, CAT.");
    Click(d.Frame(), D::kBtnLearn);

    // The text after the check is evaluated only when the check fails, so front is not called on
    // an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    // 5 + 2 = 7 for "cat" and 9 + 2 = 11 for "the"; the two words not known before start at 1.
    EXPECT_EQ(Priority("cat"), 7);
    EXPECT_EQ(Priority("the"), 11);
    EXPECT_EQ(Priority("dog"), 1);
    EXPECT_EQ(Priority("end"), 1);
    // The box and the file together cause a single reset.
    EXPECT_EQ(resets, 1);
    // With FALSE, PBM_GETRANGE returns the upper end of the range.
    EXPECT_EQ(SendMessageW(d.Frame().Control(D::kPB), PBM_GETPOS, 0, 0),
              SendMessageW(d.Frame().Control(D::kPB), PBM_GETRANGE, FALSE, 0))
        << "the bar stands full";
    // A space is added after the learned text; the test below checks that a refused run adds none.
    EXPECT_EQ(Caption(d.Frame().Control(D::kTxtLearn)), "Cat, CAT. ");
    EXPECT_TRUE(d.IsVisible());
}

TEST_F(LearnDialogTest, ANewDatabaseAnsweredNoLearnsNothingAndCloseClosesIt) {
    D& d = *dialog;
    SetText(D::kTxtLearn, "cat");
    Click(d.Frame(), D::kOpNew);
    Click(d.Frame(), D::kBtnLearn);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(Priority("cat"), 5);
    EXPECT_EQ(Caption(d.Frame().Control(D::kTxtLearn)), "cat") << "no space appended";

    boxes.answer = true;
    Click(d.Frame(), D::kBtnLearn);
    // The old priorities are dropped before learning: "cat" goes from 5 to 1 for its one
    // occurrence, and "the" from 9 to 0. It is 0 and not -1, so the word itself stays in the
    // dictionary.
    EXPECT_EQ(Priority("cat"), 1);
    EXPECT_EQ(Priority("the"), 0);

    // The earlier runs had no file, so this one is the first that can fail to read.
    SetText(D::kFilesLocation, (words.Folder() / "missing.txt").string());
    Click(d.Frame(), D::kBtnLearn);
    ASSERT_EQ(boxes.shown.size(), 1u) << "a file that cannot be read is said";
    EXPECT_NE(boxes.shown[0].find("missing.txt"), std::string::npos) << boxes.shown[0];

    Click(d.Frame(), D::kBtnClose);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(d.IsVisible());
}

TEST(WordsWindowTest, ListsSearchesBlocksAndAddsWords) {
    InitControls();
    Win32Clock clock;
    const TempDictionary words({{"cat", 5}, {"car", 4}, {"the", 9}});
    Dictionary dictionary;
    words.OpenInto(dictionary);
    RecordingBoxes boxes;
    int resets = 0;
    int closes = 0;
    Win32WordsWindow window(
        dictionary, [&] { ++resets; }, boxes, nullptr, [&] { ++closes; });
    window.Show();
    clock.WaitFor(20);
    using W = Win32WordsWindow;
    EXPECT_EQ(Caption(window.Handle()), "Words");
    EXPECT_EQ(Caption(window.Frame().Control(W::kAddBtn)), "Add") << "each button its own caption";
    EXPECT_EQ(Caption(window.Frame().Control(W::kCloseBtn)), "Close");
    EXPECT_EQ(window.RowCount(), 3);
    EXPECT_EQ(Caption(window.Frame().Control(W::kCountLabel)), "3 words");
    HWND list = window.Frame().Control(W::kWordsList);
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    std::array<wchar_t, 64> cell{};
    ListView_GetItemText(list, 0, 0, cell.data(), static_cast<int>(cell.size()));
    EXPECT_EQ(Narrow(cell.data()), window.EntryAt(0)->word) << "the list reads its rows";

    // Matches "cat" and "car" but not "the". SearchNow is called directly, so the test need not
    // wait for the window to react to the text.
    SetWindowTextW(window.Frame().Control(W::kSearchEdit), L"ca");
    window.SearchNow();
    ASSERT_EQ(window.RowCount(), 2);
    // The test does not assume which of the two words comes first. It copies the word before the
    // click, which acts on this first row without any selection made here.
    const std::string first = window.EntryAt(0)->word;
    Click(window.Frame(), W::kBlockBtn);
    EXPECT_EQ(window.Status(), "'" + first + "' is blocked: it is never offered.");
    EXPECT_TRUE(dictionary.FindWord(first)->blocked);
    EXPECT_TRUE(IsWindowEnabled(window.Frame().Control(W::kUnblockBtn)));
    EXPECT_EQ(resets, 1) << "typing starts its next word from the change";

    SetWindowTextW(window.Frame().Control(W::kNewWordEdit), L"zebra");
    Click(window.Frame(), W::kAddBtn);
    EXPECT_EQ(window.Status(), "'zebra' was added.");
    EXPECT_TRUE(dictionary.FindWord("zebra").has_value());
    // "zebra" does not match the "ca" searched before, so the list must have left that search to
    // show it.
    EXPECT_EQ(window.RowCount(), 1) << "the list shows the new word";

    Click(window.Frame(), W::kCloseBtn);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.IsVisible());
}

}  // namespace
}  // namespace nq::win32::test
