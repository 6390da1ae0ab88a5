#pragma once
// "Compare with open data...": the project's airports against the open
// data of the import's folder, airport by airport with what differs; the
// user accepts the update of one airport, or of all, each as one undoable
// step, or leaves them.

#include "edit/project_commands.h"
#include "opendata/data_comparison.h"

#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zeb {

class path_label;
class session;
class toolkit;

class compare_window : public QDialog {
    Q_OBJECT

public:
    compare_window(session& s, toolkit& tk, const QString& folder, QWidget* parent);

    QString folder() const { return folder_; }

signals:
    // Updates the user accepted: slots, the airports as the data gives
    // them, and where their setup locations went.
    void updates_accepted(const std::vector<airport_update>& updates);
    // The data folder was changed, to be remembered.
    void folder_chosen(const QString& folder);

private:
    session& session_;
    toolkit& tk_;
    QString folder_;
    std::unique_ptr<airport_data> data_;
    std::vector<airport_comparison> compared_;
    path_label* folder_label_ = nullptr;
    QLabel* status_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* accept_all_ = nullptr;

    void load(const QString& folder);
    // Compares the table as it stands now and lists the result.
    void refresh();
    void show_buttons();
    // The airport of the current line (an airport's or one of its changes), or -1.
    int current_index() const;
    void accept_updates(const std::vector<std::size_t>& which);
};

}  // namespace zeb
