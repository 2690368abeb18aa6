#pragma once

#include <QAbstractTableModel>

#include "shell/words_form.h"

namespace nq {

// The Words window's rows, as the form holds them, as a table for Qt's view.
class WordsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit WordsModel(const WordsForm& form, QObject* parent = nullptr);

    // The form's rows changed: the view reads them again.
    void Reset();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const WordsForm& form;
};

}  // namespace nq
