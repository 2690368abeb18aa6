/*
 * Builds the window that lists dictionary words and lets the user change them. Typing, Enter or
 * the filter leads to SearchNow, which fills the model, selects the first row and sets the buttons
 * to what the selected word allows. The buttons for a selected word go through Act, which runs one
 * UserWords call by rowid; Act, AddTyped and Import all end in ShowAfterChange, which reads the
 * list again and finds the word's row anew. Row numbers go stale at each reading, so a word is
 * carried across it by rowid. The status line shows the outcome text of each action.
 */
#include "ui/words_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "dictionary/words_export.h"
#include "dictionary/words_import.h"
#include "shell/window_fit.h"
#include "shell/words_import_choice.h"

namespace nq {

namespace {

struct FilterItem {
    const char* caption;
    WordFilter filter;
};

// The position here is the index in filterBox, so the order matters: AddTyped selects index 0 and
// searches with kAll, which requires "All words" to stay first.
constexpr FilterItem kFilters[] = {
    {"All words", WordFilter::kAll},
    {"Your words (added, changed or blocked)", WordFilter::kYours},
    {"Added", WordFilter::kAdded},
    {"Changed priority", WordFilter::kChanged},
    {"Blocked", WordFilter::kBlocked},
};

// The button is a child of owner, which deletes it; the plain pointers kept by the window own
// nothing.
QPushButton* MakeButton(QWidget* owner, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// A cancelled dialog gives an empty string, which Export and Import take as a request to do
// nothing.
QString chooseWordsFile(QWidget* owner, bool save) {
    const QString filter = "Words files (*.tsv *.txt);;All files (*)";
    if (save) {
        return QFileDialog::getSaveFileName(owner, "Export your words",
                                            QDir::home().filePath("numquill-words.tsv"), filter);
    }
    return QFileDialog::getOpenFileName(owner, "Import words", QDir::homePath(), filter);
}

// Members are initialised in the order the header declares them, userWords before resetPrediction.
// So userWords is given the parameter while it still holds the function; with the two declarations
// swapped it would get one already moved from.
WordsWindow::WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction,
                         BoxPresenter& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window),
      dictionary(dictionary),
      userWords(dictionary, resetPrediction),
      resetPrediction(std::move(resetPrediction)),
      boxes(boxes),
      model(dictionary),
      chooseFile(chooseWordsFile) {
    setObjectName("WordsWindow");
    setWindowTitle("Words");
    // Has to come before SearchNow, which reads the search field and the filter and writes to the
    // table and the labels.
    BuildControls();
    searchTimer.setSingleShot(true);
    searchTimer.setInterval(kSearchDelayMs);
    connect(&searchTimer, &QTimer::timeout, this, &WordsWindow::SearchNow);
    PlaceOnScreen(640, 520);
    SearchNow();
}

WordsWindow::~WordsWindow() = default;

void WordsWindow::PlaceOnScreen(int width, int height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to fit to, only the size is set and the position is left to the system.
    if (screen == nullptr) {
        resize(width, height);
        return;
    }
    const QRect free = screen->availableGeometry();
    // The frame is not known before the first showing: a usual one is allowed for.
    constexpr int kFrame = 4;
    constexpr int kFrameTop = 30;
    const ScreenBox box = FitWindow(
        width, height, true, {free.x(), free.y(), free.width(), free.height()}, kFrame, kFrameTop);
    resize(box.width, box.height);
    // move() places the corner of the frame, while box is the area inside it, so the frame
    // allowance is taken off again: a box at left 100, top 130 moves the window to 96, 100.
    move(box.left - kFrame, box.top - kFrameTop);
}

void WordsWindow::BuildControls() {
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName("searchEdit");
    searchEdit->setPlaceholderText("Search a word, or its keys (such as 4669)");
    searchEdit->setClearButtonEnabled(true);
    filterBox = new QComboBox(this);
    filterBox->setObjectName("filterBox");
    // Filled before its signal is connected below: the first item moves the index from -1 to 0,
    // which would otherwise run SearchNow while the table and labels are still null.
    for (const FilterItem& item : kFilters) {
        filterBox->addItem(item.caption);
    }

    table = new QTableView(this);
    table->setObjectName("wordsTable");
    // The table gets its selection model here, so this must precede the connect to
    // table->selectionModel() below; setting another model later would leave that connection on
    // the old one.
    table->setModel(&model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    // Fixed row heights: the view never measures the rows it does not show.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(WordsModel::kWord, 200);
    table->setColumnWidth(WordsModel::kKeys, 120);
    table->setColumnWidth(WordsModel::kPriority, 70);
    table->setColumnWidth(WordsModel::kFactoryPriority, 70);

    countLabel = new QLabel(this);
    countLabel->setObjectName("countLabel");
    statusLabel = new QLabel(this);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setWordWrap(true);

    forgetBtn = MakeButton(this, "forgetBtn", "Forget");
    forgetBtn->setToolTip("Delete a word you added");
    restoreBtn = MakeButton(this, "restoreBtn", "Factory priority");
    restoreBtn->setToolTip("Put a factory word back to its factory priority");
    blockBtn = MakeButton(this, "blockBtn", "Block");
    blockBtn->setToolTip(
        "Never offer this factory word; it stays blocked through "
        "\"Set to default\" and learning");
    unblockBtn = MakeButton(this, "unblockBtn", "Unblock");
    newWordEdit = new QLineEdit(this);
    newWordEdit->setObjectName("newWordEdit");
    newWordEdit->setPlaceholderText("New word");
    addBtn = MakeButton(this, "addBtn", "Add");
    exportBtn = MakeButton(this, "exportBtn", "Export...");
    exportBtn->setToolTip("Write the words you added, changed or blocked to a file");
    importBtn = MakeButton(this, "importBtn", "Import...");
    importBtn->setToolTip("Merge a words file into the dictionary, or restore its priorities");
    importModeBox = new QComboBox(this);
    importModeBox->setObjectName("importModeBox");
    // Added in the order of kImportChoices, because Import uses the index of this box to look up
    // the mode there.
    for (const ImportChoice& choice : kImportChoices) {
        importModeBox->addItem(choice.caption);
    }
    priorityEdit = new QSpinBox(this);
    priorityEdit->setObjectName("priorityEdit");
    // The spin box holds an int, so both limits must fit in one; the range also keeps typed
    // numbers within what UserWords names as its bounds.
    priorityEdit->setRange(static_cast<int>(UserWords::kMinPriority),
                           static_cast<int>(UserWords::kMaxPriority));
    priorityBtn = MakeButton(this, "priorityBtn", "Set priority");
    priorityBtn->setToolTip("Give the word the priority in the field, lower or higher");
    closeBtn = MakeButton(this, "closeBtn", "Close");

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit, 1);
    searchRow->addWidget(filterBox);
    auto* actionRow = new QHBoxLayout;
    for (QPushButton* button : {forgetBtn, restoreBtn, blockBtn, unblockBtn}) {
        actionRow->addWidget(button);
    }
    actionRow->addSpacing(16);
    actionRow->addWidget(priorityEdit);
    actionRow->addWidget(priorityBtn);
    actionRow->addStretch(1);
    actionRow->addWidget(countLabel);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(newWordEdit, 1);
    addRow->addWidget(addBtn);
    addRow->addSpacing(16);
    addRow->addWidget(exportBtn);
    addRow->addWidget(importModeBox);
    addRow->addWidget(importBtn);
    addRow->addWidget(closeBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(table, 1);
    layout->addLayout(actionRow);
    layout->addWidget(statusLabel);
    layout->addLayout(addRow);

    // Each change restarts the single-shot timer, so a burst of typing costs one search: with
    // changes at 0, 150 and 300 ms and a delay of 200 ms, it runs at 500 ms.
    connect(searchEdit, &QLineEdit::textChanged, this, [this] { searchTimer.start(); });
    connect(searchEdit, &QLineEdit::returnPressed, this, &WordsWindow::SearchNow);
    connect(filterBox, &QComboBox::currentIndexChanged, this, &WordsWindow::SearchNow);
    // Moving to another row updates the buttons and the priority field. A model reset clears the
    // current row without this signal, which is why SearchNow and ShowAfterChange call
    // UpdateButtons themselves.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &WordsWindow::UpdateButtons);
    connect(forgetBtn, &QPushButton::clicked, this, &WordsWindow::ForgetSelected);
    connect(restoreBtn, &QPushButton::clicked, this, &WordsWindow::RestoreSelected);
    connect(blockBtn, &QPushButton::clicked, this, &WordsWindow::BlockSelected);
    connect(unblockBtn, &QPushButton::clicked, this, &WordsWindow::UnblockSelected);
    connect(priorityBtn, &QPushButton::clicked, this, &WordsWindow::SetSelectedPriority);
    connect(addBtn, &QPushButton::clicked, this, &WordsWindow::AddTyped);
    connect(newWordEdit, &QLineEdit::returnPressed, this, &WordsWindow::AddTyped);
    connect(exportBtn, &QPushButton::clicked, this, &WordsWindow::Export);
    connect(importBtn, &QPushButton::clicked, this, &WordsWindow::Import);
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
}

void WordsWindow::SearchNow() {
    // Enter or a new filter can come while the delay is still running; stopping it avoids a second
    // search that would put the selection back on the first row.
    searchTimer.stop();
    // currentIndex() is -1 when nothing is chosen, which would read before the start of kFilters.
    const int index = std::max(0, filterBox->currentIndex());
    try {
        model.Search(searchEdit->text(), kFilters[index].filter);
    } catch (const std::exception& e) {
        // The rows of the previous search remain after a failure, so the count and selection below
        // still describe what the table shows.
        SetStatus(QString("The words could not be listed. ") + e.what());
    }
    countLabel->setText(QString::fromStdString(WithThousands(model.rowCount())) +
                        (model.rowCount() == 1 ? " word" : " words"));
    if (model.rowCount() > 0) {
        table->selectRow(0);
    }
    UpdateButtons();
}

// Goes by the current cell, not the selection; selectRow sets both. Gives nullopt when the list is
// empty or no row is current.
std::optional<FoundWord> WordsWindow::Selected() const {
    const QModelIndex current = table->currentIndex();
    return current.isValid() ? model.EntryAt(current.row()) : std::nullopt;
}

void WordsWindow::UpdateButtons() {
    const auto entry = Selected();
    const UserWords::Allowed allowed = entry ? userWords.ActionsFor(*entry) : UserWords::Allowed{};
    forgetBtn->setEnabled(allowed.forget);
    restoreBtn->setEnabled(allowed.restore);
    blockBtn->setEnabled(allowed.block);
    unblockBtn->setEnabled(allowed.unblock);
    priorityEdit->setEnabled(allowed.edit);
    priorityBtn->setEnabled(allowed.edit);
    if (entry) {
        // Clamped as a 64-bit value before the cast, so a large priority cannot wrap around in the
        // int. A priority outside the range shows as the nearest bound, and "Set priority" would
        // then write that bound.
        priorityEdit->setValue(static_cast<int>(
            std::clamp(entry->priority, UserWords::kMinPriority, UserWords::kMaxPriority)));
    }
    // Adding and importing need a dictionary that can be written; exporting only reads, so an open
    // one is enough.
    const bool writable = dictionary.IsOpen() && !dictionary.IsReadOnly();
    addBtn->setEnabled(writable);
    newWordEdit->setEnabled(writable);
    importBtn->setEnabled(writable);
    importModeBox->setEnabled(writable);
    exportBtn->setEnabled(dictionary.IsOpen());
    // Fills only an empty status line, so the notice does not replace the result of an action or
    // an error.
    if (!writable && statusLabel->text().isEmpty()) {
        SetStatus(
            "The dictionary is open read-only: its words can be seen and exported, not "
            "changed.");
    }
}

void WordsWindow::Act(const std::function<std::string(UserWords&, std::int64_t)>& action) {
    const auto entry = Selected();
    if (!entry) {
        return;
    }
    // The action gets the rowid, not the row number, and its returned text becomes the status
    // whether or not the change was made.
    const std::string message = action(userWords, entry->rowid);
    ShowAfterChange(entry->rowid, QString::fromStdString(message));
}

void WordsWindow::ShowAfterChange(std::optional<std::int64_t> rowid, const QString& message) {
    // Read before Refresh, because the model reset leaves the table without a current row.
    const int oldRow = table->currentIndex().row();
    try {
        model.Refresh();
    } catch (const std::exception& e) {
        SetStatus(QString("The words could not be listed. ") + e.what());
        // The error of the listing takes the place of message here, though the change itself may
        // have been made.
        return;
    }
    countLabel->setText(QString::fromStdString(WithThousands(model.rowCount())) +
                        (model.rowCount() == 1 ? " word" : " words"));
    int row = rowid ? model.RowOf(*rowid) : -1;
    if (row < 0) {
        // Keeps the selection near the old place. If row 9 of 10 is forgotten, 9 rows remain and
        // min(9, 8) selects row 8; from the middle, the same row number now holds the following
        // word. An emptied list gives -1, and nothing is selected.
        row = std::min(oldRow, model.rowCount() - 1);  // the word left the list
    }
    if (row >= 0) {
        table->selectRow(row);
        table->scrollTo(model.index(row, 0));
    }
    UpdateButtons();
    // Set after UpdateButtons, so that message has the last word over the read-only notice.
    SetStatus(message);
}

void WordsWindow::ForgetSelected() {
    Act([](UserWords& words, std::int64_t rowid) { return words.Forget(rowid); });
}

void WordsWindow::RestoreSelected() {
    Act([](UserWords& words, std::int64_t rowid) { return words.Restore(rowid); });
}

void WordsWindow::BlockSelected() {
    Act([](UserWords& words, std::int64_t rowid) { return words.Block(rowid); });
}

void WordsWindow::UnblockSelected() {
    Act([](UserWords& words, std::int64_t rowid) { return words.Unblock(rowid); });
}

void WordsWindow::SetSelectedPriority() {
    // Copied before Act runs, as the refresh that follows the change writes the priority field
    // again.
    const std::int64_t priority = priorityEdit->value();
    Act([priority](UserWords& words, std::int64_t rowid) {
        return words.SetPriority(rowid, priority);
    });
}

void WordsWindow::AddTyped() {
    const UserWords::Added added = userWords.Add(newWordEdit->text().toStdString());
    // A word the list already shows keeps the user's search and filter; only one outside the
    // current rows replaces them.
    if (added.rowid && model.RowOf(*added.rowid) < 0) {
        // Show the word: a search for it in all words.
        searchEdit->blockSignals(true);
        // With signals on, the new text would start the delayed search, which would later move the
        // selection from the added word to the first row.
        searchEdit->setText(newWordEdit->text().trimmed());
        searchEdit->blockSignals(false);
        filterBox->blockSignals(true);
        // This would run SearchNow at once; the search below does that work with the same text and
        // filter, leaving the row to ShowAfterChange.
        filterBox->setCurrentIndex(0);
        filterBox->blockSignals(false);
        try {
            model.Search(searchEdit->text(), WordFilter::kAll);
        } catch (const std::exception&) {
            // ShowAfterChange below says what failed.
        }
    }
    // The typed word is cleared only on success, recognised by the wording of the message:
    // UserWords must keep "was added" in that text and out of its refusals. The clearing comes
    // after the search above, which still needs the field.
    if (added.message.find("was added") != std::string::npos) {
        newWordEdit->clear();
    }
    ShowAfterChange(added.rowid, QString::fromStdString(added.message));
}

void WordsWindow::Export() {
    // An unset chooser counts as a cancelled one.
    const QString path = chooseFile ? chooseFile(this, true) : QString();
    if (path.isEmpty()) {
        return;
    }
    try {
        const auto count = ExportWordsToFile(dictionary, path.toStdString());
        SetStatus(QString::fromStdString(WithThousands(count)) + (count == 1 ? " word" : " words") +
                  " written to " + path + ".");
    } catch (const std::exception& e) {
        SetStatus(e.what());
        // A failure is shown both in the status line and in a box; success appears in the status
        // line alone.
        boxes.Show(BoxPresenter::Kind::Error, "Numquill", e.what());
    }
}

void WordsWindow::Import() {
    const ImportMode mode =
        kImportChoices[static_cast<std::size_t>(std::max(0, importModeBox->currentIndex()))].mode;
    const QString path = chooseFile ? chooseFile(this, false) : QString();
    if (path.isEmpty()) {
        return;
    }
    // An empty question means the mode needs no consent. Without an asker the import goes ahead
    // unasked, so whoever creates the window has to set one for the question to appear.
    if (const std::string question = ImportQuestion(mode);
        !question.empty() && askYesNo && !askYesNo(QString::fromStdString(question))) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportOutcome outcome =
        ImportWordsFile(dictionary, path.toStdString(), mode, resetPrediction);
    // Override cursors stack, so each set needs its own restore; it is done before the box opens,
    // which would otherwise show the wait cursor too.
    QGuiApplication::restoreOverrideCursor();
    const QString message = QString::fromStdString(outcome.message);
    const auto entry = Selected();
    // Done after a failed import as well, so the list shows the dictionary as it now stands, with
    // the same word selected if it is still listed.
    ShowAfterChange(entry ? std::optional(entry->rowid) : std::nullopt, message);
    // Shown last, with the list behind it already up to date; if that listing failed, the box
    // still gives the outcome of the import.
    boxes.Show(outcome.failed ? BoxPresenter::Kind::Error : BoxPresenter::Kind::Information,
               "Numquill", message);
}

void WordsWindow::SetStatus(const QString& message) {
    statusLabel->setText(message);
}

QString WordsWindow::Status() const {
    return statusLabel->text();
}

}  // namespace nq
