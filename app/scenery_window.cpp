#include "app/scenery_window.h"

#include "app/main_window.h"
#include "app/missing_window.h"
#include "edit/project_commands.h"
#include "platform/utf8_paths.h"
#include "toolkit/toolkit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace zeb {
namespace {

constexpr int file_role = Qt::UserRole;

QString position_text(const geo_position& at)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.4f, %.4f", at.latitude, at.longitude);
    return text;
}

QString count_text(std::size_t n, const char* one, const char* many)
{
    return QString::number(n) + " " + (n == 1 ? one : many);
}

// The project file beside a BGL file: the same name ending in .ZEB, in
// any case.
QString project_beside(const QString& bgl)
{
    const QFileInfo file(bgl);
    const QStringList found =
        file.dir().entryList({file.completeBaseName() + ".ZEB"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return found.isEmpty() ? QString() : file.dir().filePath(found.front());
}

}  // namespace

scenery_window::scenery_window(toolkit& tk, const QStringList& folders, QWidget* parent)
    : QDialog(parent), tk_(tk), folders_(folders)
{
    setObjectName("scenery");
    setWindowTitle("Scenery folder");
    auto* layout = new QVBoxLayout(this);
    auto* folder_row = new QHBoxLayout;
    folders_label_ = new QLabel(this);
    folders_label_->setObjectName("scenery_folders");
    folders_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folders_label_->setWordWrap(true);
    auto* add = new QPushButton("&Add folder...", this);
    add->setObjectName("scenery_add");
    add->setAccessibleName("Add a folder");
    folder_row->addWidget(folders_label_, 1);
    folder_row->addWidget(add);
    layout->addLayout(folder_row);

    auto* search_row = new QHBoxLayout;
    auto* search_label = new QLabel("&Find an airport:", this);
    search_ = new QLineEdit(this);
    search_->setObjectName("scenery_search");
    search_->setAccessibleName("Find an airport by code or name");
    search_label->setBuddy(search_);
    search_row->addWidget(search_label);
    search_row->addWidget(search_, 1);
    layout->addLayout(search_row);

    auto* list_label = new QLabel("&Files and their airports:", this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("scenery_list");
    list_->setAccessibleName("Files and their airports");
    list_->setHeaderLabels({"File or airport", "ICAO", "Position or folder"});
    list_->setUniformRowHeights(true);
    list_->setColumnWidth(0, 380);
    list_->setColumnWidth(1, 80);
    list_label->setBuddy(list_);
    layout->addWidget(list_label);
    layout->addWidget(list_, 3);

    auto* conflicts_label = new QLabel("&Conflicts between files:", this);
    conflicts_ = new QTreeWidget(this);
    conflicts_->setObjectName("scenery_conflicts");
    conflicts_->setAccessibleName("Conflicts between files");
    conflicts_->setHeaderLabels({"Rule", "Conflict"});
    conflicts_->setRootIsDecorated(false);
    conflicts_->setColumnWidth(0, 150);
    conflicts_label->setBuddy(conflicts_);
    layout->addWidget(conflicts_label);
    layout->addWidget(conflicts_, 1);

    status_ = new QLabel(this);
    status_->setObjectName("scenery_status");
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton("&Open its project", QDialogButtonBox::ActionRole);
    open_->setObjectName("scenery_open");
    open_->setAccessibleName("Open the project of the chosen file");
    auto* missing = buttons->addButton("&Missing airports...", QDialogButtonBox::ActionRole);
    missing->setObjectName("scenery_missing");
    missing->setAccessibleName("Airports of the open data that no file holds");
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("scenery_close");
    close->setText("&Close");
    for (QPushButton* button : {add, open_, missing, close})
        button->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        if (const auto chosen = tk_.choose_folder(this, "Add a scenery folder", folders_.value(0))) {
            folders_ << *chosen;
            rescan();
        }
    });
    connect(search_, &QLineEdit::textChanged, this, &scenery_window::apply_search);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { open_->setEnabled(current_file() >= 0); });
    connect(list_, &QTreeWidget::itemActivated, this, &scenery_window::open_current);
    connect(open_, &QPushButton::clicked, this, &scenery_window::open_current);
    connect(missing, &QPushButton::clicked, this, &scenery_window::missing_wanted);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 600);
    rescan();
}

QStringList scenery_window::shown_folders() const
{
    QStringList shown;
    for (const QString& folder : folders_)
        shown << tk_.shown_path(folder);
    return shown;
}

void scenery_window::rescan()
{
    folders_label_->setText(folders_.isEmpty() ? QString("No scenery folder is set: add one, or set it in Program Setup.")
                                               : "Folders: " + shown_folders().join("; "));
    std::vector<std::filesystem::path> paths;
    for (const QString& folder : folders_)
        paths.push_back(path_from_utf8(folder.toStdString()));
    scan_ = scan_scenery_folders(paths);
    fill_list();
    fill_conflicts();
    apply_search();
    open_->setEnabled(current_file() >= 0);
}

void scenery_window::fill_list()
{
    list_->clear();
    std::size_t airports = 0;
    for (std::size_t f = 0; f < scan_.files.size(); ++f) {
        const listed_file& file = scan_.files[f];
        const QString path = tk_.shown_path(QString::fromStdString(file.path));
        auto* item = new QTreeWidgetItem(
            list_, {QFileInfo(path).fileName() + " \u2013 " + count_text(file.airports.size(), "airport", "airports"), {},
                    path});
        item->setData(0, file_role, static_cast<int>(f));
        item->setToolTip(0, path);
        for (const listed_airport& a : file.airports) {
            auto* child = new QTreeWidgetItem(item, {from_cp1252(a.name), from_cp1252(a.icao), position_text(a.at)});
            child->setData(0, file_role, static_cast<int>(f));
        }
        airports += file.airports.size();
    }
    for (const skipped_file& s : scan_.skipped) {
        const QString path = tk_.shown_path(QString::fromStdString(s.path));
        auto* item = new QTreeWidgetItem(list_, {QFileInfo(path).fileName() + " \u2013 skipped: " + from_cp1252(s.reason)});
        item->setData(0, file_role, -1);
        item->setToolTip(0, path);
    }
    status_->setText(count_text(scan_.files.size(), "file", "files") + ", " + count_text(airports, "airport", "airports")
                     + ", " + QString::number(scan_.skipped.size()) + " skipped");
}

void scenery_window::fill_conflicts()
{
    conflicts_->clear();
    for (const folder_conflict& c : folder_conflicts(scan_.files))
        new QTreeWidgetItem(conflicts_, {QString::fromStdString(c.rule), from_cp1252(c.message)});
}

void scenery_window::apply_search()
{
    const QString text = search_->text().trimmed();
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* file = list_->topLevelItem(i);
        int shown = 0;
        for (int k = 0; k < file->childCount(); ++k) {
            QTreeWidgetItem* airport = file->child(k);
            const bool match = text.isEmpty() || airport->text(0).contains(text, Qt::CaseInsensitive)
                || airport->text(1).contains(text, Qt::CaseInsensitive);
            airport->setHidden(!match);
            shown += match ? 1 : 0;
        }
        file->setHidden(!text.isEmpty() && shown == 0);
        file->setExpanded(shown > 0);
        // The first airport found is the one to open.
        if (!text.isEmpty() && shown > 0 && (list_->currentItem() == nullptr || list_->currentItem()->isHidden()))
            for (int k = 0; k < file->childCount(); ++k)
                if (!file->child(k)->isHidden()) {
                    list_->setCurrentItem(file->child(k));
                    break;
                }
    }
}

int scenery_window::current_file() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    return item == nullptr || item->isHidden() ? -1 : item->data(0, file_role).toInt();
}

void scenery_window::open_current()
{
    const int f = current_file();
    if (f < 0)
        return;
    const QString bgl = QString::fromStdString(scan_.files[static_cast<std::size_t>(f)].path);
    if (const QString project = project_beside(bgl); !project.isEmpty()) {
        chosen_ = choice{project, false};
        accept();
        return;
    }
    const box_answer answer = tk_.message_box(
        this, {"No project file stands beside " + QFileInfo(bgl).fileName() + ". Open it as a new project?",
               "Scenery folder", box_buttons::yes_no, message_icon::question, true});
    if (answer == box_answer::yes) {
        chosen_ = choice{bgl, true};
        accept();
    }
}

void main_window::import_missing(const std::vector<airport_data::import_result>& chosen)
{
    std::vector<airport_entry> airports;
    airports.reserve(chosen.size());
    for (const auto& result : chosen)
        airports.push_back(result.airport);
    const std::vector<int> filled = import_airports(session_, airports);
    if (!filled.empty())
        statusBar()->showMessage(QString("Imported %1 missing %2 into sequences %3 to %4")
                                     .arg(filled.size())
                                     .arg(filled.size() == 1 ? "airport" : "airports")
                                     .arg(filled.front())
                                     .arg(filled.back()));
}

void main_window::scenery_folder_command()
{
    QStringList folders;
    if (!session_.settings.scenery_folder.empty())
        folders << QString::fromStdString(session_.settings.scenery_folder);
    scenery_window window(tk_, folders, this);
    std::vector<airport_data::import_result> missing;
    connect(&window, &scenery_window::missing_wanted, this, [&] {
        const int free_slots = airport_slots - session_.table.airports_in_use();
        missing_window finder(
            tk_, import_folder_, window.scan().files, free_slots,
            [this, free_slots](const airport_data& open_data, const std::vector<std::size_t>& rows, QWidget* owner) {
                return split_import(open_data, rows, free_slots, owner);
            },
            &window);
        connect(&finder, &missing_window::folder_chosen, this, [this](const QString& folder) {
            import_folder_ = folder;
            emit import_folder_chosen(folder);
        });
        tk_.show_modal(finder);
        if (!finder.chosen().empty()) {
            missing = finder.chosen();
            window.reject();
        }
    });
    tk_.show_modal(window);
    if (!missing.empty()) {
        import_missing(missing);
        return;
    }
    const std::optional<scenery_window::choice>& chosen = window.chosen();
    if (!chosen)
        return;
    if (chosen->as_new_project) {
        if (may_drop_work("Open a scenery file"))
            open_scenery_path({chosen->path, QFileInfo(chosen->path).fileName()});
    } else if (may_drop_work("Load a new airport")) {
        open_project_argument(chosen->path);
    }
}

}  // namespace zeb
