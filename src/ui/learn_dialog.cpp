/*
 * Shows the dialog that learns words from typed text and a text file, and drives the learning on
 * the window's own thread. Learn takes a LearningRun through its steps: the box's text, then the
 * file, then writing the words, then Finish. Between steps KeepAlive lets Qt handle events, so a
 * close request can arrive in the middle of a run. Such a request only sets `abandon`; the loops
 * stop at their next check, and Learn closes the dialog once `running` is false again.
 */
#include "ui/learn_dialog.h"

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

#include "dictionary/dictionary_error.h"
#include "learning/learning_run.h"
#include "shell/learn_form.h"

namespace nq {

namespace {

constexpr int kTwipsPerPixel = 15;
// Turns a layout given in twips into pixels, 15 twips to one. Twips(120, 3960, 7575, 405) is the
// rectangle at 8, 264 of 505 by 27 pixels. Integer division drops a remainder, so values should be
// multiples of 15.
QRect Twips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

constexpr const char* kNewDatabaseQuestion =
    "All previous priorities will be deleted (since installation)\n"
    "Are you sure ? (default priorities can still be restored)";

// The wait cursor over the whole program for as long as it lives.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors: a copy would restore twice for one set and could take off a
    // cursor that another part had put up.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString chooseTextFile(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, "Choose A Text File to Learn", folder, "Text Files (*.TXT)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Files keep their names' case on Linux: *.TXT takes .txt and .Txt too.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Cancelling gives an empty string, which Browse takes as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

LearnDialog::LearnDialog(Dictionary& dictionary, std::function<void()> resetPrediction,
                         BoxPresenter& boxes, QuestionPresenter& questions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dictionary(dictionary),
      resetPrediction(std::move(resetPrediction)),
      boxes(boxes),
      questions(questions),
      chooseTextFile(&nq::chooseTextFile) {
    setWindowTitle("Show me your world...");
    setObjectName("frmLearn");
    setFixedSize(8760 / kTwipsPerPixel, 6030 / kTwipsPerPixel);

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
    // Radio buttons with the same parent exclude each other, so checking opNew clears this one;
    // Learn therefore needs to ask opNew only.
    opAdd->setChecked(true);
    opNew = new QRadioButton("Start a new priorities database", this);
    opNew->setObjectName("opNew");
    opNew->setGeometry(Twips(4200, 4560, 3855, 255));
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setGeometry(Twips(120, 5040, 8535, 300));
    PB->setTextVisible(false);
    PB->setValue(0);
    btnLearn = new QPushButton("Learn text", this);
    btnLearn->setObjectName("btnLearn");
    btnLearn->setGeometry(Twips(2400, 5520, 1215, 375));
    btnLearn->setEnabled(false);
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(Twips(5160, 5520, 1215, 375));
    // Buttons in a QDialog are auto-default, and Enter in the path field would press one of them.
    for (QPushButton* button : {browseBtn, btnLearn, btnClose}) {
        button->setAutoDefault(false);
    }

    // Connected once the widgets exist, since UpdateLearnButton reads both fields and sets three
    // buttons.
    connect(txtLearn, &QPlainTextEdit::textChanged, this, &LearnDialog::UpdateLearnButton);
    connect(filesLocation, &QLineEdit::textChanged, this, &LearnDialog::UpdateLearnButton);
    connect(browseBtn, &QPushButton::clicked, this, &LearnDialog::Browse);
    connect(btnLearn, &QPushButton::clicked, this, &LearnDialog::Learn);
    connect(btnClose, &QPushButton::clicked, this, &LearnDialog::CloseForGood);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the dialog: on a 1920 by 1080 screen at the origin the centres are 959, 539 and
        // 291, 200, so the corner goes to 668, 339.
        move(screen->geometry().center() - rect().center());
    }
}

LearnDialog::~LearnDialog() = default;

// Runs at a change of either field and at both ends of a run; `running` has to be set before the
// call, or the buttons would show the former state.
void LearnDialog::UpdateLearnButton() {
    const LearnButtons buttons = LearnFormButtons(!txtLearn->toPlainText().isEmpty(),
                                                  !filesLocation->text().isEmpty(), running);
    btnLearn->setEnabled(buttons.learn);
    browseBtn->setEnabled(buttons.browse);
    btnClose->setEnabled(buttons.close);
}

void LearnDialog::Browse() {
    // This is the member, which the constructor points at the free function of the same name. An
    // empty result leaves the path field as it was.
    const QString chosen = chooseTextFile ? chooseTextFile(this, QDir::homePath()) : QString();
    if (!chosen.isEmpty()) {
        filesLocation->setText(chosen);
    }
}

void LearnDialog::closeEvent(QCloseEvent* event) {
    if (running) {
        // Asked to close in the middle of a run: the run is abandoned first.
        abandon = true;
        // The window has to outlive the run, whose loops use its widgets. Learn calls close()
        // again afterwards, and that time the event goes through and closed() is emitted.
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

// Handles waiting events for up to 50 ms, which keeps the window painted and lets a close request
// in. Slots can run inside this call, Learn among them, hence its check of `running`. False means
// the run must stop: the user abandoned it, or the dictionary was closed meanwhile.
bool LearnDialog::KeepAlive() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !abandon && dictionary.IsOpen();
}

void LearnDialog::Fail(const QString& text) {
    // It may end a long run the user has long stopped watching.
    boxes.ShowUnasked(BoxPresenter::Kind::Error, "Numquill", text);
}

// False means only that the run is to stop. A file that cannot be opened is reported and still
// gives true, so the writing goes on.
bool LearnDialog::LearnFile(LearningRun& run, const QString& path) {
    std::string error;
    if (!run.OpenFile(path.toStdString(), &error)) {
        Fail(QString::fromStdString(error));
        return true;  // the text of the box is learned all the same
    }
    // A file of 3,000,000 bytes gives 2929 + 1 = 2930 as the bar's maximum. The added 1 also keeps
    // an empty file from setting 0, which Qt draws as a busy bar without an end.
    const auto size = run.FileSize();
    // The bar counts kilobytes, so that any file fits its range.
    PB->setMaximum(static_cast<int>(std::min<std::uintmax_t>(
        size / 1024 + 1, static_cast<std::uintmax_t>(std::numeric_limits<int>::max()))));
    while (run.ReadFileStep()) {
        PB->setValue(
            static_cast<int>(std::min<std::uintmax_t>(run.FileRead() / 1024, PB->maximum())));
        if (!KeepAlive()) {
            return false;
        }
    }
    return true;
}

void LearnDialog::Learn() {
    // A second call can come from the events handled during a run; it must not start another one.
    if (running) {
        return;
    }
    // Asked before anything changes, so a No leaves the text, the bar and the priorities as they
    // were.
    if (opNew->isChecked() && !questions.AskYesNo("Numquill", kNewDatabaseQuestion,
                                                  YesEffect::Destructive, BoxOrigin::Asked)) {
        return;
    }
    // Puts a space after the last word, as the words before it have one.
    txtLearn->setPlainText(txtLearn->toPlainText() + " ");
    running = true;
    abandon = false;
    UpdateLearnButton();
    bool finished = false;
    try {
        // Lives inside the try block, so the normal cursor is back before the handler below shows
        // its box.
        WaitCursor wait;
        LearningRun run(dictionary, resetPrediction);
        if (opNew->isChecked()) {
            run.ClearPriorities();
        }
        PB->setValue(0);
        // Line breaks of the box end words as spaces do.
        run.LearnText(txtLearn->toPlainText().toStdString());
        // Of the paths in the box, the first is read.
        const QString path = filesLocation->text().split("; ").first();
        // Without a path there is no file to read and the writing starts at once. "a.txt; b.txt"
        // gives a.txt; an empty field splits into one empty part, so first() has something to
        // return.
        bool going = path.isEmpty() || LearnFile(run, path);
        // The bar starts a second count here, in words, known only after the reading. At least 1,
        // since a maximum of 0 would turn it into a busy bar.
        PB->setMaximum(static_cast<int>(std::max<std::size_t>(run.WordsToWrite(), 1)));
        while (going && run.WriteStep()) {
            PB->setValue(static_cast<int>(run.WordsWritten()));
            going = KeepAlive();
        }
        // An abandoned run skips Finish and leaves `finished` false, as an exception does.
        if (going) {
            run.Finish();
            finished = true;
        }
    } catch (const std::exception& e) {
        Fail(QString::fromStdString(e.what()));
    }
    running = false;
    // The bar stays full after a finished run only; otherwise it goes back to 0.
    PB->setValue(PB->maximum());
    if (!finished) {
        PB->setValue(0);
    }
    UpdateLearnButton();
    // Has to follow `running = false`, or closeEvent would refuse once more. A run stopped because
    // the dictionary closed leaves `abandon` false, and the dialog stays open.
    if (abandon) {
        abandon = false;
        close();
    }
}

}  // namespace nq
