#pragma once
// "&Import airport...": the open airport data of a folder, searched as the
// user types, and the airport chosen handed back through `import_wanted`.
// The folder is remembered per user.

#include "opendata/airport_data.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zeb {

class path_label;
class toolkit;

class import_window : public QDialog {
    Q_OBJECT

public:
    // `folder` is the data folder remembered, `table_full` that no slot is free.
    import_window(toolkit& tk, const QString& folder, bool table_full, QWidget* parent);

    QString folder() const { return folder_; }
    // The data read from the folder, while it lasts.
    const airport_data* data() const { return data_.get(); }

signals:
    // The user chose an airport: its row in the data.
    void import_wanted(std::size_t row);
    // The data folder was changed, to be remembered.
    void folder_chosen(const QString& folder);

private:
    toolkit& tk_;
    QString folder_;
    bool table_full_;
    std::unique_ptr<airport_data> data_;
    path_label* folder_label_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* search_ = nullptr;
    QCheckBox* closed_ = nullptr;
    QTreeWidget* results_ = nullptr;
    QPushButton* import_ = nullptr;

    void load(const QString& folder);
    void refresh();
    void import_selected();
};

}  // namespace zeb
