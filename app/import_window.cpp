#include "app/import_window.h"

#include "toolkit/path_label.h"
#include "base/failure.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace zeb {

import_window::import_window(toolkit& tk, const QString& folder, bool table_full, QWidget* parent)
    : QDialog(parent), tk_(tk), table_full_(table_full)
{
    setObjectName("import");
    setWindowTitle("Import airport");
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(new QLabel("Data folder", this));
    folder_label_ = new path_label(this);
    folder_label_->setObjectName("data_folder");
    folder_row->addWidget(folder_label_, 1);
    auto* browse = new QPushButton("Browse", this);
    browse->setObjectName("data_browse");
    browse->setAutoDefault(false);
    folder_row->addWidget(browse);
    layout->addLayout(folder_row);
    status_ = new QLabel(this);
    status_->setObjectName("import_status");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    status_->setOpenExternalLinks(true);
    layout->addWidget(status_);

    auto* search_row = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName("import_search");
    search_->setPlaceholderText("Ident, ICAO or IATA code, name or city");
    closed_ = new QCheckBox("Closed airports too", this);
    closed_->setObjectName("import_closed");
    search_row->addWidget(search_, 1);
    search_row->addWidget(closed_);
    layout->addLayout(search_row);
    results_ = new QTreeWidget(this);
    results_->setObjectName("import_results");
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setHeaderLabels({"Ident", "Name", "City", "Country", "Runways", "Type"});
    layout->addWidget(results_, 1);

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton("Import", QDialogButtonBox::AcceptRole);
    import_->setObjectName("import_ok");
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("import_cancel");
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = tk_.choose_folder(this, "Folder of the airport data", folder_)) {
            load(*chosen);
            emit folder_chosen(folder_);
        }
    });
    connect(search_, &QLineEdit::textChanged, this, &import_window::refresh);
    connect(search_, &QLineEdit::returnPressed, this, &import_window::import_selected);
    connect(closed_, &QCheckBox::toggled, this, &import_window::refresh);
    connect(results_, &QTreeWidget::itemDoubleClicked, this, &import_window::import_selected);
    connect(import_, &QPushButton::clicked, this, &import_window::import_selected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 480);
    load(folder);
    search_->setFocus();
}

void import_window::load(const QString& folder)
{
    folder_ = folder;
    folder_label_->set_path(folder);
    data_.reset();
    results_->clear();
    if (folder.isEmpty()) {
        status_->setText("No data folder is chosen. The airports come from the OurAirports open data: download "
                         "airports.csv, runways.csv, airport-frequencies.csv, countries.csv and regions.csv from "
                         "<a href=\"https://ourairports.com/data/\">ourairports.com/data</a> into a folder and choose "
                         "it with Browse.");
    } else {
        try {
            data_ = std::make_unique<airport_data>(std::filesystem::path(folder.toStdString()));
            const QDateTime when = QFileInfo(folder + "/airports.csv").lastModified();
            QString text = QString("%1 airports, airports.csv of %2.").arg(data_->airport_count()).arg(
                when.date().toString(Qt::ISODate));
            // Skipped rows and quotes that never close, by file, with the line.
            for (const std::string& problem : data_->reading_problems())
                text += " " + QString::fromStdString(problem) + ".";
            status_->setText(text);
        } catch (const failure& f) {
            status_->setText(from_cp1252(f.detail().empty() ? f.description() : f.detail()));
        } catch (const std::bad_alloc&) {
            status_->setText("There is not enough memory to read the open data in " + folder + ".");
        }
    }
    if (table_full_)
        status_->setText(status_->text() + " The table is full: erase an airport to import another.");
    refresh();
}

void import_window::refresh()
{
    results_->clear();
    import_->setEnabled(false);
    if (!data_ || search_->text().trimmed().isEmpty())
        return;
    for (const airport_data::listed& l : data_->find(search_->text().trimmed().toStdString(), closed_->isChecked())) {
        auto* item = new QTreeWidgetItem(results_);
        item->setText(0, QString::fromStdString(l.ident));
        item->setText(1, QString::fromStdString(l.name));
        item->setText(2, QString::fromStdString(l.city));
        item->setText(3, QString::fromStdString(l.country));
        item->setText(4, QString::number(l.runways));
        item->setText(5, QString::fromStdString(l.type));
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(l.row));
    }
    for (int c = 0; c < 6; ++c)
        results_->resizeColumnToContents(c);
    if (results_->topLevelItemCount() > 0)
        results_->setCurrentItem(results_->topLevelItem(0));
    import_->setEnabled(!table_full_ && results_->topLevelItemCount() > 0);
}

void import_window::import_selected()
{
    const QTreeWidgetItem* item = results_->currentItem();
    if (!item || table_full_)
        return;
    const auto row = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
    emit import_wanted(row);
    accept();
}

}  // namespace zeb
