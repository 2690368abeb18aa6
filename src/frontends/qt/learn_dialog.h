#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/question_presenter.h"
#include "shell/learn_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace nq {

// The learning dialog: the user pastes a piece of everyday text, or names a text
// file, and the dictionary learns how often each word is used; the summary of the run
// is shown, and the last run can be undone. A run is one
// transaction and keeps the program alive: keys are typed and windows repainted
// between its steps. The run's rules are the LearnSession's; this dialog draws it.
class LearnDialog : public QDialog, private LearnFront {
    Q_OBJECT
  public:
    LearnDialog(Dictionary& dictionary, std::function<void()> resetPrediction, BoxPresenter& boxes,
                QuestionPresenter& questions, QWidget* parent = nullptr);
    ~LearnDialog() override;

    // The file chooser: a text file's path, or empty text when none was chosen.
    using FileChooser = std::function<QString(QWidget* owner, const QString& folder)>;
    void SetFileChooser(FileChooser chooser) { chooseTextFile = std::move(chooser); }

    // Closes the dialog for good; a run under way is abandoned first (nothing of it
    // is written).
    void CloseForGood();
    bool IsLearning() const { return running; }

    // The learning run of the "Learn text" button.
    void Learn();
    // "Undo last learning", after a question.
    void UndoLastRun();

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void UpdateLearnButton();
    void Browse();

    // What the run asks of the dialog.
    bool AskYesNo(const std::string& question, YesEffect yes) override;
    void Fail(const std::string& text) override;
    void Progress(std::uintmax_t value, std::uintmax_t maximum) override;
    bool KeepAlive() override;
    void Busy(bool busy) override;

    LearnSession session;
    BoxPresenter& boxes;
    QuestionPresenter& questions;
    FileChooser chooseTextFile;
    bool running = false;
    bool abandon = false;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtLearn = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* filesLocation = nullptr;
    QPushButton* browseBtn = nullptr;
    QRadioButton* opAdd = nullptr;
    QRadioButton* opNew = nullptr;
    QProgressBar* PB = nullptr;
    QPushButton* btnLearn = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnUndo = nullptr;
    QLabel* summaryLabel = nullptr;
};

// The system's open-file dialog for a text file to learn, starting in `folder`.
QString chooseTextFile(QWidget* owner, const QString& folder);

}  // namespace nq
