/*
 * Turns what the user does into calls on a WordsForm and then redraws the widgets from the form's
 * state. Buttons go through OnAction; a search goes through SearchNow, either at once or after a
 * one-shot timer has let typing settle; a new table row is passed on as the form's selection. Each
 * of these paths that reaches the form ends in Draw. Setting widgets from code fires the same
 * signals as the user does, so Draw and OnAction raise the shared `drawing` flag and the signal
 * handlers for changed values ignore what arrives meanwhile.
 */
#include "frontends/qt/words_window.h"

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

#include "frontends/qt/screen_place.h"

namespace nq {

namespace {

// The names the tests find the buttons by.
const char* ButtonName(WordsForm::Action action) {
    switch (action) {
        case WordsForm::Action::Forget:
            return "forgetBtn";
        case WordsForm::Action::Restore:
            return "restoreBtn";
        case WordsForm::Action::Block:
            return "blockBtn";
        case WordsForm::Action::Unblock:
            return "unblockBtn";
        case WordsForm::Action::SetPriority:
            return "priorityBtn";
        case WordsForm::Action::Add:
            return "addBtn";
        case WordsForm::Action::Export:
            return "exportBtn";
        case WordsForm::Action::Import:
            return "importBtn";
        case WordsForm::Action::Close:
            return "closeBtn";
    }
    // Reached for a value that none of the cases takes; the function must still return a string.
    return "";
}

}  // namespace

// A cancelled dialog gives an empty string, which OnAction takes as the sign to stop. Saving
// proposes a file name in the home directory, opening just starts there.
QString chooseWordsFile(QWidget* owner, bool save) {
    const QString filter = "Words files (*.tsv *.txt);;All files (*)";
    if (save) {
        return QFileDialog::getSaveFileName(owner, "Export your words",
                                            QDir::home().filePath("numquill-words.tsv"), filter);
    }
    return QFileDialog::getOpenFileName(owner, "Import words", QDir::homePath(), filter);
}

WordsWindow::WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction,
                         BoxPresenter& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window),
      form(dictionary, std::move(resetPrediction)),
      boxes(boxes),
      model(form),
      chooseFile(chooseWordsFile) {
    setObjectName("WordsWindow");
    setWindowTitle(WordsForm::kTitle);
    // The widgets must exist before the first Draw, which writes to them without a null check.
    BuildControls();
    // Fires once per start, so a pause in typing gives one search and not a repeating one.
    searchTimer.setSingleShot(true);
    searchTimer.setInterval(WordsForm::kSearchDelayMs);
    connect(&searchTimer, &QTimer::timeout, this, &WordsWindow::SearchNow);
    // The size asked for, or less on a screen too small for it (a 2x scale).
    PlaceOnScreen(*this, 640, 520, true);
    Draw(true);
}

WordsWindow::~WordsWindow() = default;

void WordsWindow::BuildControls() {
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName("searchEdit");
    searchEdit->setPlaceholderText(WordsForm::kSearchHint);
    searchEdit->setClearButtonEnabled(true);
    filterBox = new QComboBox(this);
    filterBox->setObjectName("filterBox");
    // Items are added in the order of kFilters because the box's index is what SearchNow passes to
    // the form and what Add reads back from it.
    for (const WordsForm::FilterItem& item : WordsForm::kFilters) {
        filterBox->addItem(item.caption);
    }

    table = new QTableView(this);
    table->setObjectName("wordsTable");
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
    // The last column takes whatever width is left; the others start at the widths below and can
    // be dragged.
    table->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {200, 120, 70, 70};
    for (int column = 0; column < 4; ++column) {
        table->setColumnWidth(column, widths[column]);
    }

    countLabel = new QLabel(this);
    countLabel->setObjectName("countLabel");
    statusLabel = new QLabel(this);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setWordWrap(true);
    newWordEdit = new QLineEdit(this);
    newWordEdit->setObjectName("newWordEdit");
    newWordEdit->setPlaceholderText(WordsForm::kNewWordHint);
    importModeBox = new QComboBox(this);
    importModeBox->setObjectName("importModeBox");
    // The index in this box goes unchanged to ImportQuestion and Import as the choice, so the
    // items must stay in the order of kImportChoices.
    for (const ImportChoice& choice : kImportChoices) {
        importModeBox->addItem(choice.caption);
    }
    priorityEdit = new QSpinBox(this);
    priorityEdit->setObjectName("priorityEdit");
    // The spin box clamps to this range, so neither typing nor Draw can put a value outside it.
    priorityEdit->setRange(static_cast<int>(UserWords::kMinPriority),
                           static_cast<int>(UserWords::kMaxPriority));
    for (const WordsForm::ActionItem& item : WordsForm::kActions) {
        auto* button = new QPushButton(item.caption, this);
        button->setObjectName(ButtonName(item.action));
        button->setAutoDefault(false);
        button->setToolTip(item.tip);
        // The layout below and Draw look buttons up by action. An action without an item in
        // kActions would give a null pointer there, since operator[] inserts one for a missing
        // key.
        buttons[item.action] = button;
        connect(button, &QPushButton::clicked, this,
                [this, action = item.action] { OnAction(action); });
    }

    using A = WordsForm::Action;
    // The rows are made without a parent; addLayout hands them to the main layout, which then owns
    // them.
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit, 1);
    searchRow->addWidget(filterBox);
    auto* actionRow = new QHBoxLayout;
    for (A action : {A::Forget, A::Restore, A::Block, A::Unblock}) {
        actionRow->addWidget(buttons[action]);
    }
    actionRow->addSpacing(16);
    actionRow->addWidget(priorityEdit);
    actionRow->addWidget(buttons[A::SetPriority]);
    actionRow->addStretch(1);
    actionRow->addWidget(countLabel);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(newWordEdit, 1);
    addRow->addWidget(buttons[A::Add]);
    addRow->addSpacing(16);
    addRow->addWidget(buttons[A::Export]);
    addRow->addWidget(importModeBox);
    addRow->addWidget(buttons[A::Import]);
    addRow->addWidget(buttons[A::Close]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(table, 1);
    layout->addLayout(actionRow);
    layout->addWidget(statusLabel);
    layout->addLayout(addRow);

    // Starting a running timer restarts it, so each change puts the search off again. If the delay
    // were 300 ms, changes at 0 and 200 ms would give a single search at 500 ms.
    connect(searchEdit, &QLineEdit::textChanged, this, [this] {
        if (!drawing) {
            searchTimer.start();
        }
    });
    connect(searchEdit, &QLineEdit::returnPressed, this, &WordsWindow::SearchNow);
    connect(filterBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!drawing) {
            SearchNow();
        }
    });
    // This selection model was created by setModel above, so the connection has to come after it;
    // another setModel would bring a new selection model that nothing listens to. No current row
    // is passed on as -1. The rows themselves have not changed, and a model reset here would throw
    // away the selection being made, hence Draw(false).
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!drawing) {
                    form.Select(current.isValid() ? current.row() : -1);
                    Draw(false);
                }
            });
    connect(newWordEdit, &QLineEdit::returnPressed, this,
            [this] { OnAction(WordsForm::Action::Add); });
}

void WordsWindow::SearchNow() {
    // Enter, the filter and WordsHost come here without waiting for the timer; stopping it keeps a
    // pending timeout from running the same search again.
    searchTimer.stop();
    form.Search(searchEdit->text().toStdString(), filterBox->currentIndex());
    Draw(true);
}

// Carries out one button's action on the form, then redraws everything and shows the notice, if
// there is one. A cancelled file choice, a refused question and Close return early, before the
// form is touched and without a redraw.
void WordsWindow::OnAction(WordsForm::Action action) {
    using A = WordsForm::Action;
    std::optional<WordsForm::Notice> notice;
    switch (action) {
        case A::Forget:
        case A::Restore:
        case A::Block:
        case A::Unblock:
        case A::SetPriority:
            form.ActOnSelected(action, priorityEdit->value());
            break;
        case A::Add:
            form.Add(newWordEdit->text().toStdString());
            // Adding may empty the field and search for the word.
            drawing = true;
            // Without the flag, a changed search text would start the timer and a changed filter
            // would search at once, although the form already holds the values being shown.
            newWordEdit->setText(QString::fromStdString(form.NewWordText()));
            searchEdit->setText(QString::fromStdString(form.SearchText()));
            filterBox->setCurrentIndex(form.FilterIndex());
            drawing = false;
            break;
        case A::Export:
        case A::Import: {
            // With no chooser set, the path is empty, just as when the user cancels.
            const QString path = chooseFile ? chooseFile(this, action == A::Export) : QString();
            if (path.isEmpty()) {
                return;
            }
            if (action == A::Export) {
                notice = form.Export(path.toStdString());
                break;
            }
            const int choice = importModeBox->currentIndex();
            // The import goes ahead unasked when the choice has no question or no asker was set;
            // only an explicit no stops it.
            if (const std::string question = WordsForm::ImportQuestion(choice);
                !question.empty() && askYesNo &&
                !askYesNo(QString::fromStdString(question), WordsForm::kImportYes)) {
                return;
            }
            // Set after the dialogs are done, so that they keep the normal cursor. Override
            // cursors form a stack for the whole application, so each one set needs its own
            // restore.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            notice = form.Import(path.toStdString(), choice);
            QGuiApplication::restoreOverrideCursor();
            break;
        }
        case A::Close:
            close();
            return;
    }
    Draw(true);
    // The box comes after Draw, so the window behind it already shows the result.
    if (notice) {
        boxes.Show(notice->error ? BoxPresenter::Kind::Error : BoxPresenter::Kind::Information,
                   "Numquill", QString::fromStdString(notice->text));
    }
}

void WordsWindow::Draw(bool rowsChanged) {
    // The setters below emit their signals before they return, so the flag covers them all until
    // it is cleared at the end.
    drawing = true;
    if (rowsChanged) {
        // The reset loses the view's selection and current row; the form still knows the selected
        // row, with a negative number for none, and it is put back below.
        model.Reset();
        countLabel->setText(QString::fromStdString(form.CountText()));
        const int row = form.SelectedRow();
        if (row >= 0) {
            table->selectRow(row);
            table->scrollTo(model.index(row, 0));
        } else {
            table->clearSelection();
        }
    }
    const WordsForm::Enabled enabled = form.EnabledControls();
    using A = WordsForm::Action;
    buttons[A::Forget]->setEnabled(enabled.forget);
    buttons[A::Restore]->setEnabled(enabled.restore);
    buttons[A::Block]->setEnabled(enabled.block);
    buttons[A::Unblock]->setEnabled(enabled.unblock);
    buttons[A::SetPriority]->setEnabled(enabled.setPriority);
    priorityEdit->setEnabled(enabled.setPriority);
    // Loads the form's priority into the field, so a number typed but not yet applied is lost at
    // the next Draw, for instance when another row is picked.
    priorityEdit->setValue(static_cast<int>(form.SelectedPriority()));
    importModeBox->setEnabled(enabled.importWords);
    buttons[A::Add]->setEnabled(enabled.add);
    newWordEdit->setEnabled(enabled.add);
    buttons[A::Export]->setEnabled(enabled.exportWords);
    buttons[A::Import]->setEnabled(enabled.importWords);
    statusLabel->setText(QString::fromStdString(form.Status()));
    drawing = false;
}

QString WordsWindow::Status() const {
    return statusLabel->text();
}

}  // namespace nq
