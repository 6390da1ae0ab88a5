#include "app/setup_dialog.h"

#include "toolkit/folder_tree.h"
#include "app/main_window.h"
#include "platform/utf8_paths.h"
#include "toolkit/path_label.h"
#include "toolkit/widget_helpers.h"
#include "formats/settings_file.h"

#include <QComboBox>

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QPushButton>
#include <QVBoxLayout>


namespace zeb {
namespace {

path_label* bordered_display(const QString& name, QWidget* parent)
{
    auto* label = new path_label(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent, const QString& spoken = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!spoken.isEmpty())
        b->setAccessibleName(spoken);
    b->setAutoDefault(false);
    return b;
}

// A row of the folders grid: its label, what it shows, and its button; the
// label's mnemonic goes to the button, or to the shown field without one.
void add_grid_row(QGridLayout* grid, int row, const QString& caption, QWidget* shown, QPushButton* browse)
{
    auto* label = new QLabel(caption, shown->parentWidget());
    label->setBuddy(browse ? static_cast<QWidget*>(browse) : shown);
    shown->setAccessibleName(without_mnemonic(caption));
    grid->addWidget(label, row, 0);
    if (browse) {
        grid->addWidget(shown, row, 1);
        grid->addWidget(browse, row, 2);
    } else {
        grid->addWidget(shown, row, 1, 1, 2);
    }
}

}  // namespace

setup_dialog::setup_dialog(main_window& owner)
    : QDialog(&owner), owner_(owner), session_(owner.current_session()), tk_(owner.kit())
{
    setObjectName("Defaults");
    setWindowTitle("ZEB program setup");
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* back = menu->addAction("&Back");
    back->setObjectName("&Back");
    connect(back, &QAction::triggered, this, &QDialog::reject);
    layout->setMenuBar(menu);

    auto* grid = new QGridLayout;
    sim_folder_ = bordered_display("Label1", this);
    scenery_folder_ = bordered_display("label2", this);
    credits_ = new QLineEdit(this);
    credits_->setObjectName("Text1");
    credits_->installEventFilter(this);
    // Each label's mnemonic reaches the button (or box) of its row; the
    // three Browse buttons are told apart by their rows' names.
    auto* browse_sim = button("B&rowse", "Brow(1)", this, "Main Flight Simulator folder: Browse");
    auto* browse_scenery = button("Bro&wse", "Brow(2)", this, "Scenery folder: Browse");
    // The folder of the open airport data, which the import and the
    // comparison read, beside the others.
    data_folder_ = bordered_display("data_folder", this);
    auto* browse_data = button("Brows&e", "Brow(3)", this, "Open airport data folder: Browse");
    add_grid_row(grid, 0, "&Main Flight Simulator folder", sim_folder_, browse_sim);
    add_grid_row(grid, 1, "Scenery &file path ( *.BGL)", scenery_folder_, browse_scenery);
    add_grid_row(grid, 2, "&Your credits", credits_, nullptr);
    add_grid_row(grid, 3, "Open airport &data folder", data_folder_, browse_data);
    layout->addLayout(grid);
    connect(browse_sim, &QPushButton::clicked, this, [this] { browse(1); });
    connect(browse_scenery, &QPushButton::clicked, this, [this] { browse(2); });
    connect(browse_data, &QPushButton::clicked, this, [this] { browse(3); });

    browser_ = new QGroupBox("Define file path", this);
    browser_->setObjectName("fr0");
    auto* browser_layout = new QGridLayout(browser_);
    chosen_ = bordered_display("Label6", browser_);
    drives_ = new QComboBox(browser_);
    drives_->setObjectName("Drive1");
    drives_->setAccessibleName("Drive");
    folders_ = new folder_tree(browser_);
    folders_->setObjectName("Dir1");
    folders_->setAccessibleName("Folders");
    files_ = new QListWidget(browser_);
    files_->setObjectName("File1");
    files_->setAccessibleName("Scenery files in the folder");
    auto* ok = button("&Ok", "ok(0)", browser_);
    auto* cancel = button("&Cancel", "ok(1)", browser_);
    browser_layout->addWidget(chosen_, 0, 0, 1, 2);
    browser_layout->addWidget(drives_, 1, 0);
    // A folder may also be typed or pasted: Enter takes the tree there.
    typed_path_ = new QLineEdit(browser_);
    typed_path_->setObjectName("path_entry");
    typed_path_->setPlaceholderText("Type or paste a folder, then Enter");
    typed_path_->setAccessibleName("Folder path");
    browser_layout->addWidget(typed_path_, 1, 0, 1, 2);
    connect(typed_path_, &QLineEdit::returnPressed, this, [this] {
        const QString folder = typed_path_->text().trimmed();
        if (folders_->set_path(folder))
            typed_path_->clear();
        else
            tk_.tell(this, "There is no folder " + tk_.shown_path(folder));
    });
    browser_layout->addWidget(folders_, 2, 0);
    browser_layout->addWidget(files_, 2, 1);
    // Folder names need more room than the list of 8.3 scenery file names.
    browser_layout->setColumnStretch(0, 2);
    browser_layout->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    browser_layout->addLayout(buttons, 3, 0, 1, 2);
    // The browser and a hint share one place, so the dialog keeps its size
    // whether the browser is open or not.
    pages_ = new QStackedWidget(this);
    hint_ = new QLabel("Browse opens a tree of your folders here; click a folder once, then Ok.", this);
    hint_->setObjectName("browser_hint");
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    hint_->setEnabled(false);
    pages_->addWidget(hint_);
    pages_->addWidget(browser_);
    layout->addWidget(pages_, 1);
    connect(ok, &QPushButton::clicked, this, &setup_dialog::browser_ok);
    connect(cancel, &QPushButton::clicked, this, &setup_dialog::browser_cancel);
    connect(folders_, &folder_tree::path_changed, this, [this](const QString& folder) {
        browsed_ = folder;
        chosen_->set_path(tk_.shown_path(folder));
        list_files();
    });

    auto* save = button("&Save defaults", "Command3D1", this);
    layout->addWidget(save, 0, Qt::AlignRight);
    connect(save, &QPushButton::clicked, this, &setup_dialog::save_defaults);
    // Tab in reading order: the rows of folders, the browser, then Save.
    set_tab_chain({browse_sim, browse_scenery, credits_, browse_data, drives_, typed_path_, folders_, files_, ok, cancel,
                   save});

    // The size with the browser open, kept while it is closed.
    folders_->setMinimumSize(folders_->fontMetrics().averageCharWidth() * 36, folders_->fontMetrics().height() * 12);
    set_browser_shown(true);
    setFixedSize(sizeHint());
    set_browser_shown(false);
    set_folder(1, QString::fromStdString(session_.settings.sim_folder));
    set_folder(2, QString::fromStdString(session_.settings.scenery_folder));
    credits_->setText(from_cp1252(session_.settings.credits));
    set_folder(3, owner.import_folder());
    place_on_screen(owner);
}

void setup_dialog::place_on_screen(const QWidget& owner)
{
    // Centred by the main window's size, then kept inside the screen.
    move_on_screen(*this, {(owner.width() - width()) / 2, (owner.height() - height()) / 2});
}

void setup_dialog::set_browser_shown(bool shown)
{
    pages_->setCurrentWidget(shown ? static_cast<QWidget*>(browser_) : hint_);
    browser_->setEnabled(shown);
    for (QWidget* w : std::initializer_list<QWidget*>{chosen_, folders_, files_}) {
        w->setVisible(shown);
        w->setEnabled(shown);
    }
    // This platform has no drive letters: the folder list carries the choice.
    drives_->setVisible(false);
    drives_->setEnabled(false);
}

void setup_dialog::browse(int target)
{
    set_browser_shown(true);
    target_ = target;
    files_->setVisible(false);
    const QString stored = folder_of(target);
    browsed_ = stored;
    chosen_->set_path(tk_.shown_path(stored));
    pattern_ = target == 1 ? "*.exe" : target == 2 ? "*.bgl" : "*.csv";
    files_->setEnabled(true);
    files_->setVisible(true);
    // A blank or missing stored folder opens the tree at the user's home;
    // Label6 follows the tree's current folder.
    if (!folders_->set_path(stored) && !folders_->set_path(QDir::homePath()))
        list_files();
    folders_->setFocus();
}

path_label* setup_dialog::target_label(int target) const
{
    return target == 1 ? sim_folder_ : target == 2 ? scenery_folder_ : data_folder_;
}

QString& setup_dialog::folder_of(int target)
{
    return folders_chosen_.at(static_cast<std::size_t>(target - 1));
}

void setup_dialog::set_folder(int target, const QString& folder)
{
    folder_of(target) = folder;
    target_label(target)->set_path(tk_.shown_path(folder));
}

void setup_dialog::list_files()
{
    files_->clear();
    if (folders_->path().isEmpty())
        return;
    const QDir folder(folders_->path());
    files_->addItems(folder.entryList({pattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void setup_dialog::browser_ok()
{
    if (files_->count() == 0)
        tk_.tell(this, target_ == 1   ? "Caution - this folder doesn't have any programs"
                       : target_ == 2 ? "Caution - this folder doesn't have any BGL scenery files"
                                      : "Caution - this folder doesn't have the open airport data's CSV files");
    // The folder exactly as chosen, in the system's own form; folder names
    // may differ by case.
    set_folder(target_, browsed_);
    set_browser_shown(false);
}

void setup_dialog::browser_cancel()
{
    set_browser_shown(false);
}

bool setup_dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == credits_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!session_.busy && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void setup_dialog::save_defaults()
{
    const settings values{folder_of(1).toStdString(), folder_of(2).toStdString(), to_cp1252(credits_->text())};
    try {
        write_settings_file(session_.settings_path(), values);
    } catch (const failure& f) {
        owner_.report_error(f);
        return;
    }
    session_.settings = values;
    // Compared as paths: the remembered folder may be written with "/" and
    // the chosen one with the system's separators.
    if (path_from_utf8(folder_of(3).toStdString()) != path_from_utf8(owner_.import_folder().toStdString()))
        owner_.choose_import_folder(folder_of(3));
    accept();
}

void open_setup_dialog(main_window& owner)
{
    setup_dialog dialog(owner);
    owner.kit().show_modal(dialog);
}

}  // namespace zeb
