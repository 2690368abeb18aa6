/*
 * Lets the user paste text or pick a file, hands both to a LearnSession and shows the progress and
 * result. The session runs inside Learn on the calling thread and calls back through the
 * LearnFront overrides; KeepAlive handles pending events meanwhile, so clicks and close requests
 * arrive in the middle of a run. Two flags keep this in order: running blocks a second run or an
 * undo, and abandon records a wish to close, which Learn carries out once the session has
 * returned.
 */
#include "frontends/qt/learn_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <limits>

#include "frontends/qt/screen_place.h"
#include "shell/learn_form.h"

namespace nq {

namespace {

constexpr int kTwipsPerPixel = 15;
// Turns a layout given in twips into pixels by whole division: Twips(120, 3960, 7575, 405) becomes
// x 8, y 264, width 505, height 27.
QRect Twips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// The progress bar counts in parts of this, so that any file fits its range.
constexpr int kProgressSteps = 10000;

}  // namespace

// ExistingFile allows a single choice, so the first selected file is the whole answer. Cancelling
// gives an empty string, which Browse takes as no choice.
QString chooseTextFile(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, "Choose A Text File to Learn", folder, "Text Files (*.TXT)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Files keep their names' case on Linux: *.TXT takes .txt and .Txt too.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

// The chooser member starts as the free function of the same name, hence the nq:: prefix;
// SetFileChooser can replace it.
LearnDialog::LearnDialog(Dictionary& dictionary, std::function<void()> resetPrediction,
                         BoxPresenter& boxes, QuestionPresenter& questions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session(dictionary, std::move(resetPrediction)),
      boxes(boxes),
      questions(questions),
      chooseTextFile(&nq::chooseTextFile) {
    setWindowTitle("Show me your world...");
    setObjectName("frmLearn");
    setFixedSize(8760 / kTwipsPerPixel, 6390 / kTwipsPerPixel);

    Label1 = new QLabel(
        "Put in the following text box a piece of text that represents your daily use", this);
    Label1->setGeometry(Twips(120, 120, 5775, 255));
    txtLearn = new QPlainTextEdit(this);
    txtLearn->setObjectName("txtLearn");
    txtLearn->setGeometry(Twips(120, 360, 8535, 3255));
    txtLearn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label2 = new QLabel("or Choose a TEXT files for automatic learn", this);
    Label2->setGeometry(Twips(120, 3720, 3975, 255));
    filesLocation = new QLineEdit(this);
    filesLocation->setObjectName("filesLocation");
    filesLocation->setGeometry(Twips(120, 3960, 7575, 405));
    browseBtn = new QPushButton("Browse", this);
    browseBtn->setObjectName("browseBtn");
    browseBtn->setGeometry(Twips(7800, 3960, 855, 375));
    opAdd = new QRadioButton("Add to the current priorities database", this);
    opAdd->setObjectName("opAdd");
    opAdd->setGeometry(Twips(120, 4560, 3975, 255));
    // Radio buttons with one parent exclude each other, so Learn needs to read opNew alone.
    opAdd->setChecked(true);
    opNew = new QRadioButton("Start a new priorities database", this);
    opNew->setObjectName("opNew");
    opNew->setGeometry(Twips(4200, 4560, 3855, 255));
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setGeometry(Twips(120, 5040, 8535, 300));
    PB->setTextVisible(false);
    PB->setRange(0, kProgressSteps);
    PB->setValue(0);
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName("summaryLabel");
    summaryLabel->setGeometry(Twips(120, 5400, 8535, 255));
    btnLearn = new QPushButton("Learn text", this);
    btnLearn->setObjectName("btnLearn");
    btnLearn->setGeometry(Twips(2400, 5880, 1215, 375));
    btnLearn->setEnabled(false);
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(Twips(5160, 5880, 1215, 375));
    btnUndo = new QPushButton("Undo last learning", this);
    btnUndo->setObjectName("btnUndo");
    btnUndo->setToolTip(
        "Give back the priorities the last run raised and remove the words it added");
    btnUndo->setGeometry(Twips(6840, 5880, 1815, 375));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the file field
    // would then press one of them.
    for (QPushButton* button : {browseBtn, btnLearn, btnClose, btnUndo}) {
        button->setAutoDefault(false);
    }

    connect(txtLearn, &QPlainTextEdit::textChanged, this, &LearnDialog::UpdateLearnButton);
    connect(filesLocation, &QLineEdit::textChanged, this, &LearnDialog::UpdateLearnButton);
    connect(browseBtn, &QPushButton::clicked, this, &LearnDialog::Browse);
    connect(btnLearn, &QPushButton::clicked, this, &LearnDialog::Learn);
    connect(btnClose, &QPushButton::clicked, this, &LearnDialog::CloseForGood);
    connect(btnUndo, &QPushButton::clicked, this, &LearnDialog::UndoLastRun);
    UpdateLearnButton();

    // Centred on the free area; at a large scale its title bar stays on the screen.
    PlaceOnScreen(*this, width(), height(), false);
}

LearnDialog::~LearnDialog() = default;

// Derives the state of the four buttons from the two inputs, the running flag and the undo state.
// It must be called after each change of running, as no signal reports that; during a run the
// session is not asked about undo.
void LearnDialog::UpdateLearnButton() {
    const LearnButtons buttons =
        LearnFormButtons(!txtLearn->toPlainText().isEmpty(), !filesLocation->text().isEmpty(),
                         running, !running && session.UndoAvailable());
    btnLearn->setEnabled(buttons.learn);
    btnUndo->setEnabled(buttons.undo);
    browseBtn->setEnabled(buttons.browse);
    btnClose->setEnabled(buttons.close);
}

void LearnDialog::Browse() {
    // An empty chooser counts as a cancelled choice. Setting the path below fires textChanged,
    // which updates the buttons.
    const QString chosen = chooseTextFile ? chooseTextFile(this, QDir::homePath()) : QString();
    if (!chosen.isEmpty()) {
        filesLocation->setText(chosen);
    }
}

// While a run is under way the close is refused and only noted, because the session is still
// working further up the call stack. Learn calls close() again afterwards; that event finds
// running false, goes through and emits closed.
void LearnDialog::closeEvent(QCloseEvent* event) {
    if (running) {
        // Asked to close in the middle of a run: the run is abandoned first.
        abandon = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    emit closed();
}

void LearnDialog::CloseForGood() {
    if (running) {
        abandon = true;  // the run ends at its next step, then the dialog closes
        return;
    }
    close();
}

// Handles pending events for at most 50 ms, then tells the run whether to go on. A close request
// handled in that time sets abandon, so this same call already returns false.
bool LearnDialog::KeepAlive() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !abandon;
}

bool LearnDialog::AskYesNo(const std::string& question, YesEffect yes) {
    return questions.AskYesNo("Numquill", QString::fromStdString(question), yes, BoxOrigin::Asked);
}

void LearnDialog::Fail(const std::string& text) {
    boxes.ShowUnasked(BoxPresenter::Kind::Error, "Numquill", QString::fromStdString(text));
}

void LearnDialog::Progress(std::uintmax_t value, std::uintmax_t maximum) {
    // Scaled to the bar's fixed range, since a 64-bit count may not fit an int: 50 of 200 gives
    // 2500. A value above the maximum counts as the maximum.
    PB->setValue(static_cast<int>(std::min(value, maximum) * kProgressSteps / maximum));
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, or the wait
// cursor stays.
void LearnDialog::Busy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void LearnDialog::Learn() {
    if (running) {
        return;
    }
    // The inputs are copied before the run, so edits made while KeepAlive handles events do not
    // change what is learned.
    const LearnSession::Request request{txtLearn->toPlainText().toStdString(),
                                        filesLocation->text().toStdString(), opNew->isChecked()};
    // Set before UpdateLearnButton, which reads it to put the buttons in their running state.
    running = true;
    abandon = false;
    summaryLabel->clear();
    UpdateLearnButton();
    const auto outcome = session.Run(request, *this);
    // A declined run leaves the text box as it was. Otherwise the new text fires textChanged while
    // running is still true, so the buttons keep their running state until the update below.
    if (outcome != LearnSession::Outcome::Declined) {
        txtLearn->setPlainText(QString::fromStdString(LearnSession::TextAfterRun(request.text)));
    }
    // The label was cleared at the start, so a run that ends in another way shows no summary.
    if (outcome == LearnSession::Outcome::Finished) {
        summaryLabel->setText(QString::fromStdString(session.Summary()));
    }
    // Must be false before the close() below, or closeEvent would refuse it and set abandon again.
    running = false;
    UpdateLearnButton();
    if (abandon) {
        abandon = false;
        close();
    }
}

void LearnDialog::UndoLastRun() {
    if (running) {
        return;
    }
    // An empty result leaves the earlier summary on show. The buttons are updated either way, as
    // undo may no longer be available.
    if (const std::string undone = session.Undo(*this); !undone.empty()) {
        summaryLabel->setText(QString::fromStdString(undone));
    }
    UpdateLearnButton();
}

}  // namespace nq
