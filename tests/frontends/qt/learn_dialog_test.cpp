// The learning dialog: its enabling rules, the confirmation of a new priorities
// database, learning the box and a file, and a run abandoned when the dialog closes.
#include "frontends/qt/learn_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>

#include "frontends/qt/dialogs_fixtures.h"
#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// Opens a dictionary of three words with starting priorities 5, 2 and 0, which the expected sums
// build on. The dialog is built while the dictionary is still closed; SetUp opens it before a test
// body runs. The dialog comes last among the members because it is built from those above.
class LearnDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { words.OpenInto(dictionary); }

    template <typename T>
    T* Child(const char* name) {
        auto* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QPushButton* Learn() { return Child<QPushButton>("btnLearn"); }
    // Gives -1 for a word the dictionary does not hold, which keeps it apart from a known word
    // with priority 0, such as dog at the start.
    std::int64_t Priority(const std::string& word) {
        const auto row = dictionary.FindWord(word);
        return row ? row->priority : -1;
    }

    TempDictionary words{{{"the", 5}, {"cat", 2}, {"dog", 0}}};
    Dictionary dictionary;
    int resets = 0;
    RecordingBoxes boxes;
    AnsweringQuestions questions;
    LearnDialog dialog{dictionary, [this] { ++resets; }, boxes, questions};
};

TEST_F(LearnDialogTest, StartsAsDesignedAndLearnIsEnabledWhileEitherBoxHoldsText) {
    EXPECT_EQ(dialog.windowTitle(), "Show me your world...");
    EXPECT_FALSE(Learn()->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>("opAdd")->isChecked());
    Child<QPlainTextEdit>("txtLearn")->setPlainText("cat");
    EXPECT_TRUE(Learn()->isEnabled());
    // With a path filled in, emptying the box must not disable the button; that happens once the
    // path is emptied too.
    Child<QLineEdit>("filesLocation")->setText("/tmp/x.txt");
    Child<QPlainTextEdit>("txtLearn")->setPlainText("");
    EXPECT_TRUE(Learn()->isEnabled());
    Child<QLineEdit>("filesLocation")->setText("");
    EXPECT_FALSE(Learn()->isEnabled());
}

TEST_F(LearnDialogTest, LearnsTheBoxThenTheFirstFileAndResetsPrediction) {
    TempFolder folder;
    const auto file = folder.Path() / "mine.txt";
    std::ofstream(file, std::ios::binary) << "dog dog\r\nthe";
    Child<QPlainTextEdit>("txtLearn")->setPlainText("The cat,\nthe CAT. (the)");
    Child<QLineEdit>("filesLocation")
        ->setText(QString::fromStdString(file.string()) + "; /nonexistent/other.txt");
    Learn()->click();
    // One is added per occurrence, whatever its case or punctuation: the is 5 + 3 from the box + 1
    // from the file = 9, cat is 2 + 2 = 4, and dog is 0 + 2 = 2.
    EXPECT_EQ(Priority("the"), 9);
    EXPECT_EQ(Priority("cat"), 4);
    EXPECT_EQ(Priority("dog"), 2);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(boxes.shown.empty()) << "the second path is not read";
    const auto* bar = Child<QProgressBar>("PB");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(Child<QPlainTextEdit>("txtLearn")->toPlainText().endsWith(" "));
}

TEST_F(LearnDialogTest, ANewDatabaseIsConfirmedFirst) {
    Child<QRadioButton>("opNew")->setChecked(true);
    Child<QPlainTextEdit>("txtLearn")->setPlainText("cat");
    questions.answer = false;
    Learn()->click();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].title, "Numquill");
    EXPECT_EQ(questions.asked[0].text,
              "All previous priorities will be deleted (since installation)\n"
              "Are you sure ? (default priorities can still be restored)");
    EXPECT_EQ(Priority("the"), 5) << "No changes nothing";
    EXPECT_EQ(Child<QPlainTextEdit>("txtLearn")->toPlainText(), "cat");

    questions.answer = true;
    Learn()->click();
    // Yes sets the old priorities to zero before counting: the is not in the text and drops from 5
    // to 0, while cat starts over and gets 0 + 1 = 1.
    EXPECT_EQ(Priority("the"), 0);
    EXPECT_EQ(Priority("cat"), 1);
}

TEST_F(LearnDialogTest, AFileThatCannotBeReadIsNamedAndTheBoxIsLearnedAllTheSame) {
    Child<QPlainTextEdit>("txtLearn")->setPlainText("cat");
    Child<QLineEdit>("filesLocation")->setText("/nonexistent/mine.txt");
    Learn()->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("/nonexistent/mine.txt"))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(Priority("cat"), 3);
}

TEST_F(LearnDialogTest, AClosedDictionaryIsSaidAndNothingHalfWritten) {
    dictionary.closeDictionary();
    Child<QPlainTextEdit>("txtLearn")->setPlainText("cat");
    Learn()->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("not open"));
    words.OpenInto(dictionary);
    EXPECT_EQ(Priority("cat"), 2);
}

TEST_F(LearnDialogTest, ClosingDuringARunAbandonsItWithNothingWritten) {
    TempFolder folder;
    const auto file = folder.Path() / "big.txt";
    {
        // The inner block closes the stream, so the file is fully written before the dialog reads
        // it. The 400000 lines are there to keep the run going long enough for the timer below to
        // fire in the middle of it.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 400000; ++i) {
            out << "cat the w" << i << "q\n";
        }
    }
    Child<QLineEdit>("filesLocation")->setText(QString::fromStdString(file.string()));
    // Queued before the click because click() returns only when the run is over; the timer has to
    // fire from events processed during the run, which must then notice the close and stop.
    QTimer::singleShot(0, &dialog, [this] {
        EXPECT_TRUE(dialog.IsLearning());
        dialog.CloseForGood();
    });
    dialog.show();
    Learn()->click();
    EXPECT_FALSE(dialog.IsLearning());
    EXPECT_FALSE(dialog.isVisible());
    // cat stands on every line of the file, so even a partly written run would raise it above 2;
    // w1q, from the second line, would be a new word.
    EXPECT_EQ(Priority("cat"), 2);
    EXPECT_FALSE(dictionary.FindWord("w1q"));
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
}

TEST(ChooseTextFile, TheFilterTakesTxtInAnyCase) {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.TXT", "c.Txt", "d.csv"}) {
        std::ofstream(folder.Path() / name) << "x";
    }
    QStringList seen;
    // chooseTextFile blocks in the dialog's own event loop, so the checks are queued beforehand
    // and run inside it. The 300 ms leave the file model time to list the folder, which it does in
    // the background.
    QTimer::singleShot(300, [&seen] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fileDialog, nullptr);
        EXPECT_EQ(fileDialog->windowTitle(), "Choose A Text File to Learn");
        EXPECT_EQ(fileDialog->nameFilters(), QStringList{"Text Files (*.TXT)"});
        auto* model = fileDialog->findChild<QFileSystemModel*>();
        auto* view = fileDialog->findChild<QListView*>("listView");
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            seen << model->index(row, 0, root).data().toString();
        }
        fileDialog->reject();
    });
    EXPECT_EQ(chooseTextFile(nullptr, QString::fromStdString(folder.Path().string())), "");
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"a.txt", "b.TXT", "c.Txt"}));
}

}  // namespace
}  // namespace nq::test
