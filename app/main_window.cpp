#include "app/main_window.h"
#include "toolkit/busy_pointer.h"

#include "app/about_dialog.h"
#include "app/shown_path.h"
#include "app/airport_list_model.h"
#include "app/map_window.h"
#include "edit/project_commands.h"
#include "edit/recovery.h"
#include "platform/file_io.h"
#include "formats/settings_file.h"
#include "toolkit/widget_helpers.h"
#include "base/numbers.h"
#include "platform/utf8_paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSettings>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zeb {

main_window::main_window(session& s, toolkit& tk, QWidget* parent)
    : QMainWindow(parent), session_(s), tk_(tk), recovery_(s.folders.work)
{
    setObjectName("main");
    setWindowTitle(program_title);
    build_layout();
    build_menus();
    run_startup();
    session_.on_change = [this](slot_range changed) {
        list_model_->slots_changed(changed);
        if (map_)
            map_->table_changed(changed);
        refresh_add_airport();
        refresh_edit_actions();
        refresh_title();
        keep_for_recovery();
    };
    refresh_edit_actions();
    refresh_title();
    offer_recovery();
}

void main_window::keep_for_recovery()
{
    // While work is unsaved it stands in this run's recovery file; once it
    // is saved (or undone to what was saved) the file goes.
    if (!session_.dirty) {
        recovery_.drop();
        return;
    }
    try {
        recovery_.keep(session_.table, {current_title_.toStdString(), current_path_.toStdString(),
                                        QDateTime::currentSecsSinceEpoch(), current_stamp_});
    } catch (const failure& f) {
        statusBar()->showMessage("The unsaved work cannot be kept for recovery: "
                                 + from_cp1252(f.said()));
    }
}

void main_window::offer_recovery()
{
    recovery_scan scan = stale_recoveries(session_.folders);
    for (const unreadable_recovery& bad : scan.unreadable)
        tk_.tell(this,
                 "The recovery file " + shown_path(tk_, bad.file.filename()) + " could not be read: "
                     + from_cp1252(bad.problem) + "; kept as " + shown_path(tk_, bad.kept_as),
                 "Recovery", message_icon::exclamation);
    for (found_recovery& found : scan.found) {
        const QString name = found.note.title.empty() ? QString("Untitled") : QString::fromStdString(found.note.title);
        const QString when = QDateTime::fromSecsSinceEpoch(found.note.when).toString("HH:mm");
        // Another window saved the project since: the recovered work must
        // not replace that file without a word.
        const bool changed = project_changed_since(found.note);
        QString question = "Recover the unsaved work of " + name + " from " + when + "?";
        if (changed)
            question += "\r\n" + name + " was saved again after that work was begun; the recovered work opens as an "
                        "untitled project, so that saving it does not replace the newer file.";
        const box_answer answer = tk_.message_box(
            this, {question, "Recovery", box_buttons::yes_no_later, message_icon::question, true});
        if (answer == box_answer::later)
            continue;
        if (answer == box_answer::yes) {
            // The accepted findings beside the project come back with it
            // (their keys keep them off any other airport), so that a save
            // keeps them too.
            waiver_reading waivers;
            if (!found.note.path.empty())
                try {
                    waivers = read_waiver_file(path_from_utf8(found.note.path), found.table);
                } catch (const failure& f) {
                    waivers.unreadable.push_back(f.said());
                }
            load_project(session_, found.table, std::move(waivers));
            if (changed)
                set_current_project({}, {});
            else
                set_current_project(QString::fromStdString(found.note.title), QString::fromStdString(found.note.path));
            session_.last_file_title = found.note.title;
            mark_unsaved(session_);  // still to be saved; this run keeps it now
            statusBar()->showMessage("Recovered the unsaved work of " + name + ": " + table_counts());
        }
        discard(found);
        if (answer == box_answer::yes)
            return;  // one recovered project at a time; the others wait for a later start
    }
}

void main_window::build_layout()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    // The list draws the table through its model; the edit commands tell
    // the model which slots they changed.
    list_model_ = new airport_list_model(session_.table, this);
    grid_ = new QTableView(central);
    grid_->setModel(list_model_);
    shape_slot_list(grid_, {250, 1000, 1100, 1400, 1600, 1600, 1700}, {3, 4});
    grid_->setAccessibleName("Airport list");
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) { list_clicked(index.row() + 1); });
    // The columns widen for longer texts as they come.
    connect(list_model_, &QAbstractItemModel::dataChanged, this, [this] { fit_slot_columns(grid_); });
    connect(list_model_, &QAbstractItemModel::modelReset, this, [this] { fit_slot_columns(grid_); });
    grid_->installEventFilter(this);
    // The map marks the list's current airport.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        if (map_)
            map_->select(index.row() + 1);
    });

    auto* bottom = new QHBoxLayout;
    const mode_options mode = make_mode_options(central, "Mode", "A&dd/Edit airport", "E&rase airport",
                                                [this](int m) { mode_clicked(m); });
    add_airport_ = new QPushButton("Add air&port", central);
    add_airport_->setObjectName("Command1");
    connect(add_airport_, &QPushButton::clicked, this, &main_window::add_airport);
    map_button_ = new QPushButton("&Map", central);
    map_button_->setObjectName("map_button");
    map_button_->setAccessibleName("Map of the project");
    connect(map_button_, &QPushButton::clicked, this, &main_window::map_command);
    bottom->addWidget(mode.frame);
    bottom->addStretch(1);
    bottom->addWidget(map_button_);
    bottom->addWidget(add_airport_);
    layout->addLayout(bottom);

    // The list that holds the source's name list while a save writes it.
    name_list_ = new QListWidget(central);
    name_list_->setObjectName("List1");
    name_list_->setVisible(false);
    name_list_->setEnabled(false);

    // The panel lies over the list in a raised frame of its own, so that
    // its title stands inside the frame and never on a row of the list.
    warning_frame_ = new QFrame(central);
    warning_frame_->setObjectName("ww_frame");
    warning_frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    warning_frame_->setLineWidth(2);
    warning_frame_->setAutoFillBackground(true);
    auto* frame_layout = new QVBoxLayout(warning_frame_);
    warning_ = new QGroupBox("Warning", warning_frame_);
    frame_layout->addWidget(warning_);
    warning_->setObjectName("ww");
    auto* warning_layout = new QVBoxLayout(warning_);
    auto* notice = new QLabel(
        "The following list of airports do NOT have any runways. You need to enter at least one runway per "
        "Airport in order to make it work in the ZEB menu selection of your Flight Simulator.",
        warning_);
    notice->setObjectName("ww_notice");
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    // Red and bold through the palette and the font: a style sheet would
    // make a style of its own for the label at start-up.
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    notice->setPalette(red);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    warning_list_ = new QListWidget(warning_);
    warning_list_->setObjectName("List2");
    auto* ok = new QPushButton("&Ok", warning_);
    ok->setObjectName("ww_ok");
    warning_layout->addWidget(notice);
    warning_layout->addWidget(warning_list_, 1);
    warning_layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, [this] {
        warning_->setEnabled(false);
        warning_frame_->setVisible(false);
    });
    warning_frame_->setVisible(false);
    setCentralWidget(central);
    statusBar()->setObjectName("status");
    setAcceptDrops(true);

    resize(760, 580);
}

void main_window::build_menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    auto add = [this](QMenu* menu, const QString& caption, void (main_window::*command)(),
                      const QList<QKeySequence>& keys = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(caption);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    add(file, "&New file", &main_window::new_file, {QKeySequence::New});
    add(file, "&Load file", &main_window::load_file, {QKeySequence::Open});
    add(file, "Open scenery &file...", &main_window::open_scenery_command);
    add(file, "Scenery f&older...", &main_window::scenery_folder_command);
    add(file, "&Save file", &main_window::save_current_command, {QKeySequence::Save});
    add(file, "Save file &as...", &main_window::save_file_command, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    recent_menu_ = file->addMenu("&Recent files");
    recent_menu_->setObjectName("mnuRecent");
    rebuild_recent_menu();
    add(file, "&Import airport...", &main_window::import_airport_command);
    add(file, "Co&mpare with open data...", &main_window::compare_command);
    add(file, "&Update open data...", &main_window::update_open_data_command);
    add(file, "&Export...", &main_window::export_command);
    add(file, "Export ma&p...", &main_window::export_map_command);
    add(file, "&Check project", &main_window::check_project_command);
    file->addSeparator();
    add(file, "E&xit", &main_window::exit_program, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edit_menu = menuBar()->addMenu("&Edit");
    edit_menu->setObjectName("mnuEdit");
    undo_ = add(edit_menu, "&Undo", &main_window::undo_command, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ = add(edit_menu, "&Redo", &main_window::redo_command,
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("mnuView");
    add(view, "&Map", &main_window::map_command);

    auto top = [this](const QString& caption, std::function<void()> command) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, std::move(command));
    };
    top("Program &Setup", [this] { emit setup_wanted(); });
    top("&About", [this] { show_about(); });
    top("&Help", [this] { emit help_wanted(); });
    auto* help_key = new QAction(this);
    help_key->setShortcut(QKeySequence::HelpContents);
    connect(help_key, &QAction::triggered, this, [this] { emit help_wanted(); });
    addAction(help_key);
}

void main_window::undo_command()
{
    const std::string step = undo_text(session_);
    if (!undo(session_))
        return;
    statusBar()->showMessage(from_cp1252(step));
}

void main_window::redo_command()
{
    const std::string step = redo_text(session_);
    if (!redo(session_))
        return;
    statusBar()->showMessage(from_cp1252(step));
}

namespace {

constexpr int recent_files_kept = 8;

QStringList recent_files()
{
    return QSettings("zebrune", "zebrune").value("recent/files").toStringList();
}

void keep_recent_files(const QStringList& files)
{
    QSettings("zebrune", "zebrune").setValue("recent/files", files);
}

}  // namespace

void main_window::remember_recent(const QString& path)
{
    const QStringList kept = recent_files();
    QStringList files = kept;
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > recent_files_kept)
        files.removeLast();
    if (files == kept)  // saved again: the settings file is not rewritten
        return;
    keep_recent_files(files);
    rebuild_recent_menu();
}

void main_window::rebuild_recent_menu()
{
    // Taken out now, deleted later: the action being triggered may be one.
    for (QAction* old : recent_menu_->actions()) {
        recent_menu_->removeAction(old);
        old->deleteLater();
    }
    const QStringList files = recent_files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        QAction* action = recent_menu_->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setObjectName("recent(" + QString::number(i + 1) + ")");
        action->setToolTip(tk_.shown_path(path));
        connect(action, &QAction::triggered, this, [this, path] { open_recent(path); });
    }
    recent_menu_->setEnabled(!files.isEmpty());
}

void main_window::open_recent(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QStringList files = recent_files();
        files.removeAll(path);
        keep_recent_files(files);
        rebuild_recent_menu();
        tk_.tell(this, tk_.shown_path(path) + " no longer exists; it was taken off the recent files.");
        return;
    }
    if (may_drop_work("Open a recent file"))
        open_project_argument(path);
}

QString main_window::table_counts() const
{
    const int airports = session_.table.airports_in_use();
    const int locations = session_.table.setup_locations_in_use();
    return QString("%1 airport%2, %3 setup location%4")
        .arg(airports)
        .arg(airports == 1 ? "" : "s")
        .arg(locations)
        .arg(locations == 1 ? "" : "s");
}

void main_window::refresh_add_airport()
{
    // A full table: the button says so by being off, the status bar says why.
    const bool full = session_.table.first_free_airport() == 0;
    add_airport_->setEnabled(airport_mode_ == 1 && !full);
    add_airport_->setToolTip(full ? "The table is full: 75 airports. Erase one to add another." : QString());
    if (full)
        statusBar()->showMessage(add_airport_->toolTip());
}

void main_window::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropped_project(event->mimeData()))
        event->acceptProposedAction();
}

void main_window::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = dropped_project(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    if (may_drop_work("Open a dropped file"))
        open_project_argument(*path);
}

std::optional<QString> main_window::dropped_project(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().front().toLocalFile();
    if (!path.endsWith(".zeb", Qt::CaseInsensitive))
        return std::nullopt;
    return path;
}

void main_window::refresh_edit_actions()
{
    const std::string undo_step = undo_text(session_);
    const std::string redo_step = redo_text(session_);
    undo_->setEnabled(!undo_step.empty());
    undo_->setText(undo_step.empty() ? QString("&Undo") : from_cp1252(undo_step));
    redo_->setEnabled(!redo_step.empty());
    redo_->setText(redo_step.empty() ? QString("&Redo") : from_cp1252(redo_step));
}

void main_window::refresh_title()
{
    setWindowTitle((current_title_.isEmpty() ? QString("Untitled") : current_title_) + "[*] \u2013 " + program_title);
    setWindowModified(session_.dirty);
}

void main_window::run_startup()
{
    busy_pointer pointer(tk_);
    const startup_settings read = read_settings_at_startup(session_.folders.settings);
    session_.settings = read.values;
    if (read.error)
        report_error(*read.error);
    session_.dirty = false;
    clear_all();
    killl();
    session_.busy = false;
}

void main_window::show_data()
{
    list_model_->slots_changed({1, airport_slots});
    if (map_)
        map_->table_changed({1, airport_slots});
    refresh_add_airport();
}

void main_window::clear_all()
{
    session_.clear_all();  // tells the list and the menus, once they are there
}

void main_window::report_error(const failure& f)
{
    tk_.beep();
    tk_.tell(this, from_cp1252(report_error_text(f)));
}

void main_window::killl()
{
    zeb::killl(session_);
}

void main_window::list_clicked(int row)
{
    if (session_.busy)
        return;
    session_.current_airport = static_cast<std::int16_t>(row);
    if (!session_.table.airport(row).used())
        return;
    if (airport_mode_ == 1) {
        emit airport_editor_wanted();
        return;
    }
    erase_row(row);
}

void main_window::erase_row(int row)
{
    const airport_entry& airport = session_.table.airport(row);
    if (!airport.used())
        return;
    const std::string named = airport_step_name(session_.table, row);
    const std::string description = named.find(airport.description) == std::string::npos ? " (" + airport.description + ")" : "";
    if (!confirm_erase(tk_, this, row, "Erase an airport sequence", from_cp1252("Airport " + named + description)))
        return;
    erase_airport(session_, row);
    statusBar()->showMessage(from_cp1252(last_step_text(session_)));  // "Erase airport 03 EGLL"
}

bool main_window::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Space on a row does what a click does; Delete asks to erase it.
    if (watched == grid_ && event->type() == QEvent::KeyPress && grid_->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = grid_->currentIndex().row() + 1;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            list_clicked(row);
            return true;
        }
        if (key == Qt::Key_Delete && !session_.busy) {
            erase_row(row);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void main_window::map_command()
{
    if (!map_) {
        map_ = new map_window(*this);
        if (grid_->currentIndex().isValid())
            map_->select(grid_->currentIndex().row() + 1);
    }
    map_->show();
    map_->raise();
    map_->activateWindow();
}

void main_window::open_airport(int slot)
{
    if (session_.busy || !session_.table.airport(slot).used())
        return;
    grid_->setCurrentIndex(list_model_->index(slot - 1, 0));
    session_.current_airport = static_cast<std::int16_t>(slot);
    emit airport_editor_wanted();
}

void main_window::mode_clicked(int mode)
{
    airport_mode_ = mode;
    refresh_add_airport();
}

void main_window::add_airport()
{
    const int slot = session_.table.first_free_airport();
    if (slot == 0)
        return;
    session_.current_airport = static_cast<std::int16_t>(slot);
    emit airport_editor_wanted();
}

void main_window::note_editor_result(bool accepted, std::size_t history_before)
{
    editor_accepted_ = accepted;
    if (session_.history.position() != history_before)
        statusBar()->showMessage(from_cp1252(last_step_text(session_)));  // "Edit airport 04 LSZH"
}

void main_window::show_about()
{
    about_dialog about(session_, tk_, this);
    tk_.show_modal(about);
}

void main_window::place_warning_panel()
{
    // Laid over most of the list, leaving its headings in view.
    const QRect list = grid_->geometry();
    warning_frame_->setGeometry(
        list.adjusted(list.width() / 8, list.height() / 8, -list.width() / 8, -list.height() / 8));
    warning_frame_->raise();
}

void main_window::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    place_warning_panel();
}

void main_window::closeEvent(QCloseEvent* event)
{
    if (leaving_ || may_drop_work("Exit")) {
        leaving_ = true;
        recovery_.drop();  // a clean exit
        event->accept();
    } else {
        event->ignore();
    }
}

bool main_window::may_drop_work(const QString& caption)
{
    if (!session_.dirty)
        return true;
    // No is the default and Escape's answer, so that Enter keeps the work;
    // Save saves first and goes on only when the work was saved.
    const box_answer answer = tk_.message_box(this, {"Work has not been saved\r\nDo you want to continue?", caption,
                                                     box_buttons::yes_no_save, message_icon::question, false});
    if (answer == box_answer::save) {
        save_current_command();
        return !session_.dirty;
    }
    return answer == box_answer::yes;
}

}  // namespace zeb
