// The Words window on Qt, through its widgets: the factory dictionary listed and searched
// through the model, the buttons following the selected word, each action written at
// once, and export then import through the window.
#include "frontends/qt/words_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include "frontends/qt/ui_fixtures.h"
#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// SetUp only opens the dictionary. The window is made when a test calls Open, so chosenFile can be
// set beforehand and the dictionary can be swapped between two windows.
class WordsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { words.OpenInto(dictionary); }

    template <typename T>
    T& Child(const char* name) {
        // Widgets are looked up by type and object name, so renaming one in the window breaks
        // these tests when they run, not when they compile.
        auto* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }
    WordsWindow& Open() {
        // A second call replaces the window. The resets count and the recorded boxes belong to the
        // fixture and carry on across both windows.
        window = std::make_unique<WordsWindow>(
            dictionary, [this] { ++resets; }, boxes);
        // chosenFile is read each time the window asks for a file, so a test may change it after
        // Open.
        window->SetFileChooser([this](QWidget*, bool) { return chosenFile; });
        return *window;
    }
    void Search(const QString& text, int filter = 0) {
        // The filter is set on each search, so leaving it out goes back to entry 0 and drops one
        // left by an earlier search. SearchNow then runs the search directly, and the rows can be
        // checked on the next line without waiting.
        Child<QComboBox>("filterBox").setCurrentIndex(filter);
        Child<QLineEdit>("searchEdit").setText(text);
        window->SearchNow();
    }
    void Select(const QString& word) {
        for (int row = 0; row < window->Model().rowCount(); ++row) {
            // The comparison is exact and minds the case: a search for "zorkmid" lists the word,
            // but its row is found here only as "Zorkmid".
            if (window->Form().EntryAt(row)->word == word.toStdString()) {
                Child<QTableView>("wordsTable").selectRow(row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << word.toStdString();
    }
    // Which of forget, restore, block and unblock are enabled.
    std::string Buttons() {
        // One digit for each button in the order of the list below, so "0110" means that restore
        // and block are enabled while forget and unblock are not.
        std::string enabled;
        for (const char* name : {"forgetBtn", "restoreBtn", "blockBtn", "unblockBtn"}) {
            enabled += Child<QPushButton>(name).isEnabled() ? "1" : "0";
        }
        return enabled;
    }
    QString Cell(int row, int column) {
        return window->Model().data(window->Model().index(row, column)).toString();
    }

    TempDictionary words;  // the factory dictionary
    Dictionary dictionary;
    RecordingBoxes boxes;
    int resets = 0;
    QString chosenFile;
    // Declared last and so destroyed first, while the dictionary and boxes it was given still
    // exist.
    std::unique_ptr<WordsWindow> window;
};

TEST_F(WordsWindowTest, ListsAndSearchesTheWholeFactoryDictionary) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Words");
    EXPECT_EQ(window->Model().rowCount(), dictionary.WordCount());
    EXPECT_GT(window->Model().rowCount(), 60000);

    Search("4669");
    // More than three rows are required first, or the loop below could pass on an empty list.
    ASSERT_GT(window->Model().rowCount(), 3);
    for (int row = 0; row < window->Model().rowCount(); ++row) {
        EXPECT_TRUE(Cell(row, WordsForm::kKeysColumn).startsWith("4669")) << row;
    }
    Search("holmes");
    // The lower-case search finds the capitalised word, and the single row also checks the
    // singular "1 word".
    ASSERT_EQ(window->Model().rowCount(), 1);
    EXPECT_EQ(Cell(0, WordsForm::kWordColumn), "Holmes");
    EXPECT_EQ(Cell(0, WordsForm::kStateColumn), "factory");
    EXPECT_EQ(Child<QLabel>("countLabel").text(), "1 word");
    Search("", 1);  // your words: none yet
    EXPECT_EQ(window->Model().rowCount(), 0);
    EXPECT_EQ(Buttons(), "0000");
}

TEST_F(WordsWindowTest, TheButtonsFollowTheWordAndEachActionIsWrittenAtOnce) {
    Open();
    Child<QLineEdit>("newWordEdit").setText("Zorkmid");
    Child<QPushButton>("addBtn").click();
    EXPECT_EQ(window->Status(), "'Zorkmid' was added.");
    EXPECT_EQ(Cell(0, WordsForm::kStateColumn), "added");
    EXPECT_EQ(Buttons(), "1000");  // forget only
    // The count goes up with each change made through the window. Calls made straight on the
    // dictionary further down do not add to it.
    EXPECT_EQ(resets, 1);

    Search("good");
    Select("good");
    EXPECT_EQ(Buttons(), "0010");  // block only
    Child<QPushButton>("blockBtn").click();
    EXPECT_EQ(window->Status(), "'good' is blocked: it is never offered.");
    EXPECT_TRUE(dictionary.FindWord("good")->blocked);
    EXPECT_EQ(Buttons(), "0001");
    // Raised first so that restoring the defaults has a priority to put back; the block must
    // survive that.
    dictionary.RaiseWordPriority("good", 3);
    dictionary.RestoreDefaultPriorities();  // "Set to default" leaves it blocked
    Search("good", 4);
    ASSERT_EQ(window->Model().rowCount(), 1);
    EXPECT_EQ(Cell(0, WordsForm::kStateColumn), "blocked");
    Child<QPushButton>("unblockBtn").click();
    EXPECT_FALSE(dictionary.FindWord("good")->blocked);
    EXPECT_EQ(window->Model().rowCount(), 0);  // no longer blocked, so out of this list

    // At its factory priority a word offers only block, as "good" did above. The raise by 2 is
    // what makes restore available too, hence "0110".
    dictionary.RaiseWordPriority("home", 2);
    Search("home", 3);
    Select("home");
    EXPECT_EQ(Buttons(), "0110");
    Child<QPushButton>("restoreBtn").click();
    EXPECT_EQ(dictionary.FindWord("home")->priority, dictionary.FindWord("home")->defaultPri);

    Search("zorkmid");
    Select("Zorkmid");
    Child<QPushButton>("forgetBtn").click();
    EXPECT_FALSE(dictionary.FindWord("zorkmid"));
    EXPECT_EQ(window->Status(), "'Zorkmid' was forgotten.");
    // Add, block, unblock, restore and forget make five.
    EXPECT_EQ(resets, 5);
}

TEST_F(WordsWindowTest, ExportThenImportIntoAFreshDictionary) {
    QTemporaryDir folder;
    chosenFile = folder.filePath("words.tsv");
    Open();
    Child<QLineEdit>("newWordEdit").setText("Zorkmid");
    Child<QPushButton>("addBtn").click();
    Search("good");
    Select("good");
    Child<QPushButton>("blockBtn").click();
    Child<QPushButton>("exportBtn").click();
    // Only the added word and the blocked one are written; the untouched factory words stay out of
    // the file.
    EXPECT_EQ(window->Status(), "2 words written to " + chosenFile + ".");

    TempDictionary fresh;
    // The same Dictionary object is closed and opened on another copy of the factory words, where
    // neither change exists. Whatever is found after the import must have come from the file.
    dictionary.closeDictionary();
    fresh.OpenInto(dictionary);
    Open();
    Child<QPushButton>("importBtn").click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxPresenter::Kind::Information);
    // "Zorkmid" is the new one. "good" was already in the factory dictionary and only takes over
    // its block.
    EXPECT_EQ(boxes.shown[0].text, "2 words merged (1 of them new).");
    EXPECT_TRUE(dictionary.FindWord("good")->blocked);
    EXPECT_TRUE(dictionary.FindWord("zorkmid"));

    chosenFile = folder.filePath("missing.tsv");
    Child<QPushButton>("importBtn").click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, BoxPresenter::Kind::Error);
    EXPECT_TRUE(boxes.shown[1].text.endsWith("Nothing was imported."))
        << boxes.shown[1].text.toStdString();
}

// A priority set by hand, lower too, and a backup restored over a raised word after the
// question the window asks; answered no, nothing is imported.
TEST_F(WordsWindowTest, APriorityIsSetByHandAndABackupRestoresLowerPriorities) {
    QTemporaryDir folder;
    chosenFile = folder.filePath("words.tsv");
    Open();
    std::vector<QString> asked;
    bool answer = false;
    // The asker stands in for the question box. It keeps each question and gives the current value
    // of answer, which is captured by reference and so can be changed between two clicks.
    window->SetAsker([&](const QString& question, YesEffect yes) {
        EXPECT_EQ(yes, YesEffect::Destructive) << "never Yes by default";
        asked.push_back(question);
        return answer;
    });
    Search("good");
    Select("good");
    // Kept before any change, for the last check of the test.
    const std::int64_t factory = dictionary.FindWord("good")->priority;
    EXPECT_EQ(Child<QSpinBox>("priorityEdit").value(), factory);
    Child<QSpinBox>("priorityEdit").setValue(3);
    Child<QPushButton>("priorityBtn").click();
    EXPECT_EQ(dictionary.FindWord("good")->priority, 3);
    EXPECT_EQ(window->Status(), "'good' has priority 3 now.");
    EXPECT_EQ(Buttons(), "0110") << "the factory priority can be put back";
    // The file now holds "good" at priority 3, the value that the later restore has to bring back.
    Child<QPushButton>("exportBtn").click();

    // Raising adds to the priority: 3 + 500 = 503. The file's 3 is now the lower value, which is
    // the case this test is after.
    dictionary.RaiseWordPriority("good", 500);
    // Entry 1 makes the import a restore, which asks before it replaces anything.
    Child<QComboBox>("importModeBox").setCurrentIndex(1);
    Child<QPushButton>("importBtn").click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    // The No left the raised value alone, and no box was shown either.
    EXPECT_EQ(dictionary.FindWord("good")->priority, 503);
    answer = true;
    Child<QPushButton>("importBtn").click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "1 word restored.");
    EXPECT_EQ(dictionary.FindWord("good")->priority, 3);
    // The spin box has to follow the restored value as well as the dictionary.
    EXPECT_EQ(Child<QSpinBox>("priorityEdit").value(), 3);

    Child<QPushButton>("restoreBtn").click();
    EXPECT_EQ(dictionary.FindWord("good")->priority, factory);
}

}  // namespace
}  // namespace nq::test
