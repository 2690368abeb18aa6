#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "dictionary/dictionary.h"
#include "dictionary/user_words.h"
#include "ui/box_presenter.h"
#include "ui/words_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace nq {

// The Words window: the dictionary as a searchable list (word, keys, priority, factory
// priority, state), and the user's words changed from it: forget an added word, put a
// factory word back to its factory priority, block and unblock a factory word, add a
// word, set a word's priority by hand, export what the user changed to a words file and
// import one (merged, or restoring the file's priorities: kImportChoices). Each change is
// written at once and typing starts its next word from it. What each action may do
// lives in UserWords; this window only draws it.
class WordsWindow : public QWidget {
    Q_OBJECT
  public:
    // Waits this long after the last key in the search field before searching.
    static constexpr int kSearchDelayMs = 200;

    WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction, BoxPresenter& boxes,
                QWidget* parent = nullptr);
    ~WordsWindow() override;

    // The file chooser: a path, or empty text when none was chosen. `save` asks for a
    // file to write.
    using FileChooser = std::function<QString(QWidget* owner, bool save)>;
    void SetFileChooser(FileChooser chooser) { chooseFile = std::move(chooser); }
    // Asks before an import that may lower priorities; without one, none is asked.
    using Asker = std::function<bool(const QString& question)>;
    void SetAsker(Asker ask) { askYesNo = std::move(ask); }

    // Runs the search in the field now (the field waits kSearchDelayMs otherwise).
    void SearchNow();
    void ForgetSelected();
    void RestoreSelected();
    void BlockSelected();
    void UnblockSelected();
    // The selected word's priority to the number in the priority field.
    void SetSelectedPriority();
    void AddTyped();
    void Export();
    void Import();

    WordsModel& Model() { return model; }
    QString Status() const;

  private:
    void BuildControls();
    // The size asked for, or less on a screen too small for it (a 2x scale), centred on
    // the screen's free area (FitWindow).
    void PlaceOnScreen(int width, int height);
    void UpdateButtons();
    std::optional<FoundWord> Selected() const;
    // Runs an action on the selected word, then shows the list as it is now with the
    // same word selected when it is still there.
    void Act(const std::function<std::string(UserWords&, std::int64_t)>& action);
    void ShowAfterChange(std::optional<std::int64_t> rowid, const QString& message);
    void SetStatus(const QString& message);

    Dictionary& dictionary;
    UserWords userWords;
    std::function<void()> resetPrediction;
    BoxPresenter& boxes;
    WordsModel model;
    FileChooser chooseFile;
    QTimer searchTimer;

    QLineEdit* searchEdit = nullptr;
    QComboBox* filterBox = nullptr;
    QTableView* table = nullptr;
    QLabel* countLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QPushButton* forgetBtn = nullptr;
    QPushButton* restoreBtn = nullptr;
    QPushButton* blockBtn = nullptr;
    QPushButton* unblockBtn = nullptr;
    QLineEdit* newWordEdit = nullptr;
    QPushButton* addBtn = nullptr;
    QPushButton* exportBtn = nullptr;
    QPushButton* importBtn = nullptr;
    QComboBox* importModeBox = nullptr;
    QSpinBox* priorityEdit = nullptr;
    QPushButton* priorityBtn = nullptr;
    Asker askYesNo;
    QPushButton* closeBtn = nullptr;
};

// The system's file dialog for a words file.
QString chooseWordsFile(QWidget* owner, bool save);

}  // namespace nq
