#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>

#include "dictionary/dictionary.h"
#include "shell/words_rows.h"

namespace nq {

// The Words window's rows (WordsRows) as a table for Qt's view.
class WordsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kWord, kKeys, kPriority, kFactoryPriority, kState, kColumnCount };

    explicit WordsModel(Dictionary& dictionary, QObject* parent = nullptr);

    // A new search; throws DictionaryError when it cannot run.
    void Search(const QString& text, WordFilter filter);
    // The same search again, after the dictionary changed.
    void Refresh();

    std::optional<FoundWord> EntryAt(int row) const { return rows.EntryAt(row); }
    // The row showing `rowid`, or -1.
    int RowOf(std::int64_t rowid) const { return rows.RowOf(rowid); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    WordsRows rows;
};

}  // namespace nq
