#pragma once
// The airport list window: the 75 airport slots as a list, the mode
// options, "Add airport", the warning panel and the menus.

#include "toolkit/toolkit.h"
#include "base/failure.h"
#include "edit/recovery.h"
#include "edit/session.h"
#include "opendata/airport_data.h"
#include "opendata/open_data_update.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QGroupBox;
class QMimeData;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zeb {

class airport_list_model;
class map_window;

class main_window : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and runs the start-up sequence.
    main_window(session& s, toolkit& tk, QWidget* parent = nullptr);

    session& current_session() { return session_; }
    toolkit& kit() { return tk_; }

    // Draws the whole list again, for a table filled outside the edit
    // commands (which tell the list what they change themselves).
    void show_data();
    // Empties the table and the list.
    void clear_all();
    // Shows a failure in the general error box.
    void report_error(const failure& f);
    // Makes sure no scenery source is left in the work folder.
    void killl();

    // The file commands of the "&File" menu.
    void new_file();
    void load_file();
    void save_file_command();
    // Saves to the current project file without a dialog; asks for a name
    // only when there is none.
    void save_current_command();
    void exit_program();
    // Undoes or redoes one change of the project.
    void undo_command();
    void redo_command();
    // Loads a project file named on the command line ("zebrune FILE.ZEB",
    // as the file manager starts the program), as "&Load file" would.
    void open_project_argument(const QString& path);
    // Shows the findings of the project checks; a double click opens the
    // airport editor on the finding's airport (and its runway).
    void check_project_command();
    // Imports an airport of the open airport data into the first free slot
    // and opens the airport editor on it for review.
    void import_airport_command();
    void take_import(airport_data::import_result result, const QString& ident,
                     std::vector<airport_data::import_result>& chosen, std::vector<QString>& skipped) const;
    // Imports airports of the open data (its rows) into the free slots as
    // one step; those the project holds or that find no slot are named to
    // `asking`.
    void import_rows(const airport_data& open_data, const std::vector<std::size_t>& rows, QWidget* asking);
    // Shows the map window (made at the first call).
    void map_command();
    // Writes the map's view as PNG or SVG, by the name's extension.
    void export_map_command();
    map_window* map() const { return map_; }
    // Makes `slot` the list's current airport and opens the airport editor on it.
    void open_airport(int slot);
    // Lists what the open data now gives differently for the project's
    // airports; each update accepted is one undoable step.
    void compare_command();
    // Fetches the open data into the data folder (chosen first when there is
    // none) and offers to compare the project with it.
    void update_open_data_command();
    // Writes the project as GeoJSON, KML or CSV, by the name's extension.
    void export_command();
    // Turns an airport directory BGL into a new project, as one undoable step.
    void open_scenery_command();
    void open_scenery_path(const chosen_file& chosen);
    // The overview of the scenery folder; opens the project it chooses.
    void scenery_folder_command();
    // The airports of the open data that the scenery folder misses, into the project as one step.
    void import_missing(const std::vector<airport_data::import_result>& chosen);
    // Writes airports of the open data that do not fit as new projects,
    // when the user agrees and names them; whether it wrote them.
    bool split_import(const airport_data& open_data, const std::vector<std::size_t>& rows, int free_slots, QWidget* owner);
    // Writes the accepted findings beside the project file; false (and
    // said in the status bar) when it cannot.
    bool keep_waivers(const std::filesystem::path& project);
    // A change of the accepted findings (accepting one, withdrawing one),
    // kept beside a saved project file at once.
    void change_acceptances(const std::function<void()>& change);

    // Replaces the table by a project file's content.
    void load_airport(const std::string& file_name, const std::filesystem::path& fileandpath);
    // The whole save, with its messages and the warning panel. `filename`
    // is the upper-case title as a path text (UTF-8 here).
    void save_file(const std::string& filename, const std::filesystem::path& fileandpath);


signals:
    // The airport editor is wanted for `current_airport`; with a runway
    // slot other than 0, the runway editor on that runway too; `field`
    // names the field to put the cursor in.
    void airport_editor_wanted(int runway = 0, const QString& field = {});
    // The data folder of the import was chosen: to be remembered per user.
    void import_folder_chosen(const QString& folder);
    // "Program &Setup" and "&Help" were chosen.
    void setup_wanted();
    void help_wanted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    session& session_;
    toolkit& tk_;
    airport_list_model* list_model_ = nullptr;
    QTableView* grid_ = nullptr;
    int airport_mode_ = 1;  // the mode options: 1 add/edit, 2 erase
    QPushButton* add_airport_ = nullptr;
    QPushButton* map_button_ = nullptr;
    map_window* map_ = nullptr;  // made when first shown, a child of this window
    QFrame* warning_frame_ = nullptr;  // holds the panel over the list
    QGroupBox* warning_ = nullptr;
    QListWidget* warning_list_ = nullptr;
    QListWidget* name_list_ = nullptr;
    bool leaving_ = false;
    bool editor_accepted_ = false;  // how the last airport editor ended
    // The project file that Save writes, as loaded or last saved; its path
    // and the dialogs' folder below are in the system's own form.
    QString current_title_;
    QString current_path_;
    // That file as this run last read or wrote it, for the recovery note.
    std::optional<file_stamp> current_stamp_;
    // The folder the file dialogs start in when the project has none.
    QString last_dialog_folder_;
    // This run's recovery file, named at the first unsaved change.
    recovery_file recovery_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    QString import_folder_;  // the data folder of the import, as remembered
    QString open_data_source_ = published_open_data;  // where an update fetches the files from

public:
    // Where an update fetches the files from: a URL or a folder.
    void set_open_data_source(const QString& from) { open_data_source_ = from; }

public:
    // The data folder that the import starts with.
    void set_import_folder(const QString& folder) { import_folder_ = folder; }
    const QString& import_folder() const { return import_folder_; }
    // A data folder the user chose: kept from now on, and remembered.
    void choose_import_folder(const QString& folder)
    {
        import_folder_ = folder;
        emit import_folder_chosen(folder);
    }
    // How the airport editor that was just shown ended ("Verify and exit"),
    // and where the history stood when it opened: the status bar says what
    // it stored.
    void note_editor_result(bool accepted, std::size_t history_before);

private:

    void build_layout();
    // Loads a chosen project file: its title becomes the save's proposal.
    void open_project(const chosen_file& chosen);
    void build_menus();
    void run_startup();
    void list_clicked(int row);
    void erase_row(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // "12 airports, 48 setup locations"
    QString table_counts() const;
    // "Add airport" is off in erase mode and when the table is full.
    void refresh_add_airport();
    // A dropped *.ZEB opens, after the unsaved-work question.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    static std::optional<QString> dropped_project(const QMimeData* data);
    void mode_clicked(int mode);
    void add_airport();
    void show_about();
    // Asks the unsaved-work question when there is unsaved work.
    bool may_drop_work(const QString& caption);
    void place_warning_panel();
    void save_as(const QString& title, const QString& target);
    // The project file that Save writes from now on (none: untitled), as
    // it stands on disk now.
    void set_current_project(const QString& title, const QString& path);
    // Where a file dialog starts: the project's folder, else the last one
    // a dialog chose, else the projects folder.
    QString dialog_folder() const;
    // A dialog for project files, starting where dialog_folder says.
    file_dialog_setup project_dialog(const QString& title) const;
    void remember_dialog_choice(const QString& path);
    // The title names the project and marks unsaved work; the Edit menu
    // names the steps.
    void refresh_title();
    void refresh_edit_actions();
    // Recovery after a crash: this run's unsaved work in its recovery file,
    // and the offer of what runs that died left.
    void keep_for_recovery();
    // The recent files (up to 8, remembered per user) in the File menu.
    void remember_recent(const QString& path);
    void rebuild_recent_menu();
    void open_recent(const QString& path);
    void offer_recovery();
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace zeb
