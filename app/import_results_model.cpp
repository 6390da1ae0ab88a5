#include "app/import_results_model.h"

#include <cmath>

namespace zeb {

void import_results_model::set_results(std::vector<airport_data::listed> results)
{
    beginResetModel();
    results_ = std::move(results);
    endResetModel();
}

int import_results_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(results_.size());
}

int import_results_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant import_results_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const airport_data::listed& l = at(index.row());
    if (role == Qt::TextAlignmentRole && (index.column() == runways || index.column() == distance))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case ident: return QString::fromStdString(l.ident);
    case name: return QString::fromStdString(l.name);
    case city: return QString::fromStdString(l.city);
    case country: return QString::fromStdString(l.country);
    case runways: return l.runways;
    case type: return QString::fromStdString(l.type);
    case distance:
        return l.distance_metres < 0 ? QString() : QString::number(l.distance_metres / 1000, 'f', 1) + " km";
    default: return {};
    }
}

QVariant import_results_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[] = {"Ident", "Name", "City", "Country", "Runways", "Type", "Distance"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= column_count)
        return {};
    return QString(titles[section]);
}

}  // namespace zeb
