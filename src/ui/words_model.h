#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq {

// The rows of the Words window over the dictionary: a search keeps only the row ids
// that match, and a row's word, keys and priorities are read when the view draws it (a
// small cache holds the rows on screen), so a dictionary of any size costs a few
// hundred kilobytes, never a widget a word.
class WordsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kWord, kKeys, kPriority, kFactoryPriority, kState, kColumnCount };

    explicit WordsModel(Dictionary& dictionary, QObject* parent = nullptr);

    // A new search; throws DictionaryError when it cannot run.
    void Search(const QString& text, WordFilter filter);
    // The same search again, after the dictionary changed.
    void Refresh();

    std::optional<FoundWord> EntryAt(int row) const;
    // The row showing `rowid`, or -1.
    int RowOf(std::int64_t rowid) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    static constexpr std::size_t kCacheRows = 512;

    Dictionary& dictionary;
    QString searchText;
    WordFilter filter = WordFilter::kAll;
    std::vector<std::int64_t> rowids;
    mutable std::unordered_map<std::int64_t, FoundWord> cache;
};

}  // namespace nq
