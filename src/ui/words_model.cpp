#include "ui/words_model.h"

#include <algorithm>
#include <exception>

#include "dictionary/word_state.h"

namespace nq {

WordsModel::WordsModel(Dictionary& dictionary, QObject* parent)
    : QAbstractTableModel(parent), dictionary(dictionary) {}

void WordsModel::Search(const QString& text, WordFilter newFilter) {
    std::vector<std::int64_t> found = dictionary.SearchWords(text.toStdString(), newFilter);
    beginResetModel();
    searchText = text;
    filter = newFilter;
    rowids = std::move(found);
    cache.clear();
    endResetModel();
}

void WordsModel::Refresh() {
    Search(searchText, filter);
}

std::optional<FoundWord> WordsModel::EntryAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rowids.size()) {
        return std::nullopt;
    }
    const std::int64_t rowid = rowids[static_cast<std::size_t>(row)];
    if (const auto cached = cache.find(rowid); cached != cache.end()) {
        return cached->second;
    }
    std::optional<FoundWord> entry;
    try {
        entry = dictionary.ReadEntry(rowid);
    } catch (const std::exception&) {
        return std::nullopt;  // drawn empty; the next action tells what failed
    }
    if (entry) {
        if (cache.size() >= kCacheRows) {
            cache.clear();
        }
        cache.emplace(rowid, *entry);
    }
    return entry;
}

int WordsModel::RowOf(std::int64_t rowid) const {
    const auto at = std::find(rowids.begin(), rowids.end(), rowid);
    return at == rowids.end() ? -1 : static_cast<int>(at - rowids.begin());
}

int WordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rowids.size());
}

int WordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) {
        return {};
    }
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
            return entry->defaultPri > 0 ? QVariant::fromValue<qlonglong>(entry->defaultPri)
                                         : QVariant(QString());
        case kState:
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
