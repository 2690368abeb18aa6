/*
 * Serves the rows of the Words list to a Qt table view, one column per Column value. Search and
 * Refresh replace the whole row set inside a model reset, so the indexes and the selection a view
 * held before do not outlive them. For displayed text, data() fetches the entry of the row anew
 * for each cell the view asks about.
 */
#include "ui/words_model.h"

#include <QScopeGuard>

#include "dictionary/word_state.h"

namespace nq {

WordsModel::WordsModel(Dictionary& dictionary, QObject* parent)
    : QAbstractTableModel(parent), rows(dictionary) {}

void WordsModel::Search(const QString& text, WordFilter filter) {
    // A search that cannot run leaves the rows as they were; the view reads them again anyway.
    beginResetModel();
    // Ends the reset even when rows.Search throws; otherwise the view would be left in the middle
    // of it.
    const auto reset = qScopeGuard([this] { endResetModel(); });
    rows.Search(text.toStdString(), filter);
}

void WordsModel::Refresh() {
    beginResetModel();
    const auto reset = qScopeGuard([this] { endResetModel(); });
    rows.Refresh();
}

int WordsModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows: a valid parent is a cell, and gets 0.
    return parent.isValid() ? 0 : rows.Count();
}

int WordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) {
        return {};
    }
    // Alignment depends on the column alone, so it is answered without fetching the entry.
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == kPriority || index.column() == kFactoryPriority;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    const auto entry = EntryAt(index.row());
    if (!entry) {
        return {};
    }
    switch (index.column()) {
        case kWord:
            return QString::fromStdString(entry->word);
        case kKeys:
            return QString::fromStdString(entry->key);
        case kPriority:
            return QVariant::fromValue<qlonglong>(entry->priority);
        case kFactoryPriority:
            // The cell is blank, not 0, when there is no positive factory priority.
            return entry->defaultPri > 0 ? QVariant::fromValue<qlonglong>(entry->defaultPri)
                                         : QVariant(QString());
        case kState:
            // fromUtf8 gets only a pointer here and reads up to the NUL, so each name must end in
            // one.
            return QString::fromUtf8(StateName(StateOf(*entry)).data());
        default:
            return {};
    }
}

QVariant WordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case kWord:
            return QString("Word");
        case kKeys:
            return QString("Keys");
        case kPriority:
            return QString("Priority");
        case kFactoryPriority:
            return QString("Factory");
        case kState:
            return QString("State");
        default:
            return {};
    }
}

}  // namespace nq
