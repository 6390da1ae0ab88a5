#pragma once
// "Scenery folder...": every airport directory BGL file of the setup's
// scenery folder and of any folder the user adds, listed by file with
// their airports, the files that are none with their reason, and where
// the files meet. Its search finds an airport by code or name across the
// files and opens the project that built it, or the file as a new project.

#include "scenery/folder_scan.h"

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zeb {

class toolkit;

class scenery_window : public QDialog {
    Q_OBJECT

public:
    scenery_window(toolkit& tk, const QStringList& folders, QWidget* parent);

    // What the user chose to open: a project file, or a BGL file as a new project.
    struct choice {
        QString path;
        bool as_new_project = false;
    };
    const std::optional<choice>& chosen() const { return chosen_; }
    // The files listed, for the search of missing airports.
    const folder_scan& scan() const { return scan_; }

signals:
    // "Missing airports..." was pressed.
    void missing_wanted();

private:
    toolkit& tk_;
    QStringList folders_;
    folder_scan scan_;
    std::optional<choice> chosen_;
    QLabel* folders_label_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QTreeWidget* conflicts_ = nullptr;
    QPushButton* open_ = nullptr;

    // The folders as the window shows them.
    QStringList shown_folders() const;
    void rescan();
    void fill_list();
    void fill_conflicts();
    // Hides the airports that the search text does not name.
    void apply_search();
    // The file of the current line, or -1.
    int current_file() const;
    void open_current();
};

}  // namespace zeb
