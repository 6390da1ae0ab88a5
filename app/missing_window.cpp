#include "app/missing_window.h"

#include "app/data_folder_row.h"
#include "toolkit/toolkit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdint>

namespace zeb {

missing_window::missing_window(toolkit& tk, const QString& data_folder, const std::vector<listed_file>& files,
                               int free_slots, split_writer split, QWidget* parent)
    : QDialog(parent), tk_(tk), holdings_(files), free_slots_(free_slots), split_(std::move(split))
{
    setObjectName("missing");
    setWindowTitle("Missing airports");
    auto* layout = new QVBoxLayout(this);
    row_ = add_data_folder_row(*this, *layout, "missing", "missing_status");

    auto* region_row = new QHBoxLayout;
    auto* region_label = new QLabel("&Country or region:", this);
    region_ = new QLineEdit(this);
    region_->setObjectName("missing_region");
    region_->setAccessibleName("Country or region");
    region_->setPlaceholderText("CA, CA-QC or the start of a country's name; Enter lists");
    region_label->setBuddy(region_);
    region_row->addWidget(region_label);
    region_row->addWidget(region_, 1);
    layout->addLayout(region_row);

    auto* list_label = new QLabel("&Airports no file holds:", this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("missing_list");
    list_->setAccessibleName("Airports no file holds");
    list_->setHeaderLabels({"Ident", "Name", "Region"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_label->setBuddy(list_);
    layout->addWidget(list_label);
    layout->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton("&Import checked", QDialogButtonBox::ActionRole);
    import_->setObjectName("missing_import");
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("missing_close");
    close->setText("&Close");
    for (QPushButton* button : {row_.browse, import_, close})
        button->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(row_.browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = tk_.choose_folder(this, "Folder of the airport data", folder_)) {
            load(*chosen);
            emit folder_chosen(folder_);
        }
    });
    connect(region_, &QLineEdit::returnPressed, this, &missing_window::refresh);
    connect(import_, &QPushButton::clicked, this, &missing_window::import_checked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
    load(data_folder);
}

void missing_window::load(const QString& folder)
{
    folder_ = folder;
    data_ = show_data_folder(tk_, row_, folder);
    refresh();
}

void missing_window::refresh()
{
    list_->clear();
    rows_.clear();
    const QString region = region_->text().trimmed();
    if (!data_ || region.isEmpty()) {
        import_->setEnabled(false);
        return;
    }
    airport_query query;
    query.country = region.toStdString();
    std::size_t held = 0;
    for (const airport_data::listed& l : data_->find(query, SIZE_MAX)) {
        const auto codes = data_->codes_of(l.row);
        if (!holdings_.holder({std::string(codes[0]), std::string(codes[1]), std::string(codes[2])}, data_->position_of(l.row))
                 .empty()) {
            ++held;
            continue;
        }
        auto* item = new QTreeWidgetItem(list_, {QString::fromStdString(l.ident), QString::fromStdString(l.name),
                                                 QString::fromStdString(std::string(data_->region_of(l.row)))});
        item->setCheckState(0, Qt::Checked);
        rows_.push_back(l.row);
    }
    row_.status->setText(QString("%1 airports no file holds; %2 that a file holds are not listed.").arg(rows_.size()).arg(held));
    import_->setEnabled(!rows_.empty());
}

std::vector<std::size_t> missing_window::checked_rows() const
{
    std::vector<std::size_t> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows.push_back(rows_[static_cast<std::size_t>(i)]);
    return rows;
}

void missing_window::import_checked()
{
    const std::vector<std::size_t> rows = checked_rows();
    if (rows.empty() || !data_)
        return;
    if (static_cast<int>(rows.size()) > free_slots_) {
        if (split_(*data_, rows, this))
            reject();  // written as new projects: the open one is left as it was
        return;
    }
    for (const std::size_t row : rows)
        chosen_.push_back(data_->import(row));
    accept();
}

}  // namespace zeb
