/*
 * Answers the table view's questions straight from the form and keeps no copy of the rows, so a
 * change in the form shows up once Reset makes the view ask again.
 */
#include "frontends/qt/words_model.h"

namespace nq {

WordsModel::WordsModel(const WordsForm& form, QObject* parent)
    : QAbstractTableModel(parent), form(form) {}

void WordsModel::Reset() {
    // A reset also drops the view's selection, which is why WordsWindow::Draw selects the row
    // again afterwards.
    beginResetModel();
    endResetModel();
}

int WordsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : form.RowCount();
}

int WordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(WordsForm::kColumns.size());
}

QVariant WordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        const bool number = WordsForm::kColumns[static_cast<std::size_t>(index.column())].number;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(form.Cell(index.row(), index.column()));
}

QVariant WordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        // Row headers and other roles keep Qt's defaults.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString(WordsForm::kColumns[static_cast<std::size_t>(section)].caption);
}

}  // namespace nq
