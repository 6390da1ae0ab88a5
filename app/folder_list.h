#pragma once
// The folder list of the setup dialog's folder browser: the subfolders of
// one folder, with ".." for its parent; activating an entry moves there.

#include <QListWidget>

namespace zeb {

class folder_list : public QListWidget {
    Q_OBJECT

public:
    explicit folder_list(QWidget* parent);

    QString path() const { return path_; }
    // Moves to a folder; returns false and stays when it is no folder.
    bool set_path(const QString& folder);

signals:
    // The folder changed.
    void path_changed(const QString& folder);

private:
    QString path_;
    void enter(QListWidgetItem* item);
};

}  // namespace zeb
