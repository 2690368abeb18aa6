#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/words_model.h"
#include "shell/words_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace nq {

// The Words window on Qt: draws the WordsForm (the search, the rows, the buttons, the
// count and status lines) and forwards what the user does to it.
class WordsWindow : public QWidget {
    Q_OBJECT
  public:
    WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction, BoxPresenter& boxes,
                QWidget* parent = nullptr);
    ~WordsWindow() override;

    // The file chooser: a path, or empty text when none was chosen. `save` asks for a
    // file to write.
    using FileChooser = std::function<QString(QWidget* owner, bool save)>;
    void SetFileChooser(FileChooser chooser) { chooseFile = std::move(chooser); }
    // Asks before an import that may lower priorities; without one, none is asked.
    using Asker = std::function<bool(const QString& question, YesEffect yes)>;
    void SetAsker(Asker ask) { askYesNo = std::move(ask); }

    // Runs the search in the field now (the field waits a moment otherwise).
    void SearchNow();

    const WordsForm& Form() const { return form; }
    WordsModel& Model() { return model; }
    QString Status() const;

  private:
    void BuildControls();
    void OnAction(WordsForm::Action action);
    // Shows what the form holds; `rowsChanged` reads the rows again.
    void Draw(bool rowsChanged);

    WordsForm form;
    BoxPresenter& boxes;
    WordsModel model;
    FileChooser chooseFile;
    Asker askYesNo;
    QTimer searchTimer;
    bool drawing = false;  // controls set by Draw are not the user's doing

    QLineEdit* searchEdit = nullptr;
    QComboBox* filterBox = nullptr;
    QTableView* table = nullptr;
    QLabel* countLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLineEdit* newWordEdit = nullptr;
    QComboBox* importModeBox = nullptr;
    QSpinBox* priorityEdit = nullptr;
    std::map<WordsForm::Action, QPushButton*> buttons;
};

// The system's file dialog for a words file.
QString chooseWordsFile(QWidget* owner, bool save);

}  // namespace nq
