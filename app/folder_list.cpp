/*
 * Keeps the rows and path_ in step: set_path changes both together, and activating a row only
 * calls set_path with a new folder.
 */
#include "app/folder_list.h"

#include <QDir>
#include <QFileInfo>

namespace zeb {

folder_list::folder_list(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &folder_list::enter);
}

bool folder_list::set_path(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    QDir dir(info.absoluteFilePath());
    path_ = QDir::cleanPath(dir.absolutePath());
    clear();
    if (!dir.isRoot())
        addItem("..");
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    emit path_changed(path_);
    return true;
}

void folder_list::enter(QListWidgetItem* item)
{
    if (!item)
        return;
    // In /usr/share, the row ".." gives /usr/share/.., which set_path cleans to /usr before
    // storing it.
    set_path(QDir(path_).filePath(item->text()));
}

}  // namespace zeb
