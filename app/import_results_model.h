#pragma once
// The airports an open-data search found, as a table model: a list view
// over it fills at once and needs no items of its own.

#include "opendata/airport_data.h"

#include <QAbstractTableModel>

#include <vector>

namespace zeb {

class import_results_model : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    enum column { ident, name, city, country, runways, type, distance, column_count };

    void set_results(std::vector<airport_data::listed> results);
    const airport_data::listed& at(int row) const { return results_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<airport_data::listed> results_;
};

}  // namespace zeb
