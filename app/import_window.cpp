#include "app/import_window.h"

#include "app/data_folder_row.h"
#include "app/import_results_model.h"
#include "app/update_window.h"
#include "toolkit/path_label.h"
#include "base/failure.h"
#include "toolkit/toolkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zeb {
namespace {

// A field never narrower than the hint it shows while empty.
void keep_hint_whole(QLineEdit* field)
{
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->placeholderText()) + 2 * frame + 12);
}

// A label before a field, whose mnemonic puts the cursor into it.
QLabel* labelled(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    return label;
}

}  // namespace

import_window::import_window(toolkit& tk, const QString& folder, int free_slots, QWidget* parent)
    : QDialog(parent), tk_(tk), free_slots_(free_slots), update_source_(published_open_data)
{
    setObjectName("import");
    setWindowTitle("Import airport");
    auto* layout = new QVBoxLayout(this);
    const data_folder_row row = add_data_folder_row(*this, *layout, "data", "import_status");
    folder_label_ = row.folder;
    QPushButton* browse = row.browse;
    status_ = row.status;
    status_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    status_->setOpenExternalLinks(true);
    build_filters(layout);

    model_ = new import_results_model(this);
    results_ = new QTreeView(this);
    results_->setObjectName("import_results");
    results_->setAccessibleName("Airports of the open data");
    results_->setModel(model_);
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setAllColumnsShowFocus(true);
    results_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths set once: a keystroke refills the list, it does not measure it.
    const int widths[] = {80, 260, 140, 120, 60, 110, 80};
    for (int c = 0; c < import_results_model::column_count; ++c)
        results_->header()->resizeSection(c, widths[c]);
    layout->addWidget(results_, 1);
    counts_ = new QLabel(this);
    counts_->setObjectName("import_counts");
    layout->addWidget(counts_);

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
    import_->setObjectName("import_ok");
    import_all_ = buttons->addButton("Import &all shown", QDialogButtonBox::ActionRole);
    import_all_->setObjectName("import_all");
    import_all_->setAutoDefault(false);
    auto* update = buttons->addButton("Up&date open data...", QDialogButtonBox::ActionRole);
    update->setObjectName("import_update");
    update->setAutoDefault(false);
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("import_cancel");
    cancel->setText("&Cancel");
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        if (const auto chosen = tk_.choose_folder(this, "Folder of the airport data", folder_)) {
            load(*chosen);
            emit folder_chosen(folder_);
        }
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { import_rows(selected_rows()); });
    connect(results_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { import_rows({model_->at(index.row()).row}); });
    connect(results_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &import_window::show_counts);
    connect(import_, &QPushButton::clicked, this, [this] { import_rows(selected_rows()); });
    connect(import_all_, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> rows;
        for (int r = 0; r < model_->rowCount(); ++r)
            rows.push_back(model_->at(r).row);
        if (static_cast<int>(rows.size()) > free_slots_)
            emit split_wanted(rows);
        else
            import_rows(rows);
    });
    connect(update, &QPushButton::clicked, this, &import_window::update_data);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 540);
    load(folder);
    search_->setFocus();
}

void import_window::build_filters(QVBoxLayout* layout)
{
    auto* search_row = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName("import_search");
    search_->setPlaceholderText("Ident, ICAO or IATA code, name or city");
    search_->setAccessibleName("Search");
    closed_ = new QCheckBox("Closed airports &too", this);
    closed_->setObjectName("import_closed");
    search_row->addWidget(labelled("&Search", search_));
    search_row->addWidget(search_, 1);
    search_row->addWidget(closed_);
    layout->addLayout(search_row);

    auto* filter_row = new QHBoxLayout;
    country_ = new QLineEdit(this);
    country_->setObjectName("import_country");
    country_->setPlaceholderText("CH, CH-ZH, Switz...");
    country_->setAccessibleName("Country or region");
    type_ = new QComboBox(this);
    type_->setObjectName("import_type");
    type_->setAccessibleName("Type");
    const std::pair<const char*, const char*> types[] = {
        {"All types", ""},         {"Large airports", "large_airport"}, {"Medium airports", "medium_airport"},
        {"Small airports", "small_airport"}, {"Heliports", "heliport"},  {"Seaplane bases", "seaplane_base"},
        {"Closed airports", "closed_airport"}};
    for (const auto& [caption, type] : types)
        type_->addItem(caption, QString(type));
    positions_ = new QCheckBox("With runway &positions only", this);
    positions_->setObjectName("import_positions");
    filter_row->addWidget(labelled("Co&untry or region", country_));
    filter_row->addWidget(country_, 1);
    filter_row->addWidget(labelled("T&ype", type_));
    filter_row->addWidget(type_);
    layout->addLayout(filter_row);

    auto* distance_row = new QHBoxLayout;
    distance_row->addWidget(positions_);
    distance_row->addSpacing(12);
    within_km_ = new QSpinBox(this);
    within_km_->setObjectName("import_within_km");
    within_km_->setRange(1, 20000);
    within_km_->setValue(50);
    within_km_->setSuffix(" km");
    within_km_->setAccessibleName("Distance in kilometres");
    distance_row->addWidget(labelled("&within", within_km_));
    distance_row->addWidget(within_km_);
    near_ = new QLineEdit(this);
    near_->setObjectName("import_near");
    near_->setPlaceholderText("a position or an airport's ident");
    near_->setAccessibleName("Near");
    distance_row->addWidget(labelled("&of", near_));
    distance_row->addWidget(near_, 1);
    layout->addLayout(distance_row);
    // Each field is at least as wide as its hint, which is never cut.
    for (QLineEdit* edit : {search_, country_, near_})
        keep_hint_whole(edit);

    for (QLineEdit* edit : {search_, country_, near_})
        connect(edit, &QLineEdit::textChanged, this, &import_window::refresh);
    for (QCheckBox* box : {closed_, positions_})
        connect(box, &QCheckBox::toggled, this, &import_window::refresh);
    connect(type_, &QComboBox::currentIndexChanged, this, &import_window::refresh);
    connect(within_km_, &QSpinBox::valueChanged, this, &import_window::refresh);
}

void import_window::load(const QString& folder)
{
    folder_ = folder;
    folder_label_->set_path(tk_.shown_path(folder));
    data_.reset();
    if (folder.isEmpty()) {
        status_->setText("No data folder is chosen. The airports come from the OurAirports open data: download "
                         "airports.csv, runways.csv, airport-frequencies.csv, countries.csv and regions.csv from "
                         "<a href=\"https://ourairports.com/data/\">ourairports.com/data</a> into a folder and choose "
                         "it with Browse, or fetch them with Update open data.");
    } else if (QString problem; (data_ = read_airport_data(folder, problem))) {
        // Once the window has shown itself, the search lines come into
        // memory for the keystrokes to come (airport_data::keep_search_lines).
        QTimer::singleShot(0, this, [this, loaded = ++loads_] {
            if (data_ && loaded == loads_)
                data_->keep_search_lines();
        });
        QString text = data_date_text(data_->airport_count(), folder);
        // Skipped rows and quotes that never close, by file, with the line.
        for (const std::string& skipped : data_->reading_problems())
            text += " " + QString::fromStdString(skipped) + ".";
        if (!data_->database_note().empty())
            text += " " + QString::fromStdString(data_->database_note()) + ".";
        status_->setText(text);
    } else {
        status_->setText(problem);
    }
    if (free_slots_ == 0)
        status_->setText(status_->text() + " The table is full: erase an airport to import another.");
    refresh();
}

std::optional<airport_query> import_window::query(QString& problem) const
{
    airport_query q;
    q.text = search_->text().trimmed().toStdString();
    q.country = country_->text().trimmed().toStdString();
    if (const QString type = type_->currentData().toString(); !type.isEmpty())
        q.types = {type.toStdString()};
    q.with_closed = closed_->isChecked();
    q.with_runway_positions = positions_->isChecked();
    const std::string near = near_->text().trimmed().toStdString();
    if (!near.empty() && data_) {
        q.within_metres = within_km_->value() * 1000.0;
        const typed_position named = data_->place_named(near);
        if (!named.position) {
            problem = QString::fromStdString(named.problem);
            return std::nullopt;
        }
        q.near = named.position;
    }
    return q;
}

void import_window::refresh()
{
    QString problem;
    const std::optional<airport_query> q = query(problem);
    airport_data::search_result found = data_ && q ? data_->search(*q) : airport_data::search_result{};
    matched_ = found.matched;
    model_->set_results(std::move(found.shown));
    results_->setColumnHidden(import_results_model::distance, !q || !q->near);
    if (model_->rowCount() > 0)
        results_->setCurrentIndex(model_->index(0, 0));
    show_counts();
    if (!problem.isEmpty())
        counts_->setText(problem);
}

void import_window::show_counts()
{
    const int shown = model_->rowCount();
    const auto selected = static_cast<int>(selected_rows().size());
    import_->setEnabled(selected > 0 && selected <= free_slots_);
    import_all_->setEnabled(shown > 0);
    import_all_->setToolTip(shown > free_slots_ ? QString("%1 airports are shown and %2 sequences are free: they can go "
                                                          "into new projects")
                                                      .arg(shown)
                                                      .arg(free_slots_)
                                                : QString());
    counts_->setText(shown == 0 ? QString()
                                : QString("%1 match, %2 shown, %3 selected; %4 sequences free")
                                      .arg(matched_)
                                      .arg(shown)
                                      .arg(selected)
                                      .arg(free_slots_));
}

std::vector<std::size_t> import_window::selected_rows() const
{
    QModelIndexList rows = results_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::size_t> chosen;
    for (const QModelIndex& index : rows)
        chosen.push_back(model_->at(index.row()).row);
    return chosen;
}

void import_window::import_rows(const std::vector<std::size_t>& rows)
{
    if (rows.empty() || static_cast<int>(rows.size()) > free_slots_)
        return;
    emit import_wanted(rows);
    accept();
}

void import_window::update_data()
{
    const std::optional<QString> folder = update_open_data_shown(tk_, this, folder_, update_source_);
    if (!folder)
        return;
    const bool new_folder = *folder != folder_;
    load(*folder);
    if (new_folder)
        emit folder_chosen(folder_);
    if (offer_comparison_ && data_
        && tk_.message_box(this, {"The open data is updated: " + data_date_text(data_->airport_count(), folder_)
                                      + "\r\nCompare the open project with it?",
                                  "Update open data", box_buttons::yes_no, message_icon::question, true})
               == box_answer::yes)
        emit comparison_wanted();
}

}  // namespace zeb
