#pragma once
// The folder tree of the setup dialog's folder browser: the folders of the
// file system from its root, folders only, each listed when its parent is
// opened. A click on a folder makes it the current one.

#include <QTreeView>

class QStandardItem;
class QStandardItemModel;

namespace zeb {

class folder_tree : public QTreeView {
    Q_OBJECT

public:
    explicit folder_tree(QWidget* parent);

    // The current folder in the system's own form ("C:\Scenery" on
    // Windows), or empty before one is chosen.
    QString path() const;
    // Opens the tree at a folder; returns false and stays when it is no folder.
    bool set_path(const QString& folder);

signals:
    // The current folder changed, by a click, the keys or set_path; it
    // comes in the form path() gives.
    void path_changed(const QString& folder);

private:
    QStandardItemModel* model_ = nullptr;

    // Lists the subfolders of an item once.
    void fill(QStandardItem* item);
    QStandardItem* child_named(QStandardItem* item, const QString& name);
    // The top row whose root starts a clean absolute path, or null.
    QStandardItem* root_of(const QString& clean) const;
};

}  // namespace zeb
