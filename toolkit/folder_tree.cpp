#include "toolkit/folder_tree.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace zeb {
namespace {

constexpr int path_role = Qt::UserRole + 1;
constexpr int filled_role = Qt::UserRole + 2;

QStandardItem* folder_item(const QString& name, const QString& path)
{
    static const QFileIconProvider icons;
    auto* item = new QStandardItem(icons.icon(QFileIconProvider::Folder), name);
    item->setData(path, path_role);
    item->setEditable(false);
    // A placeholder child gives every folder its expander until it is listed.
    item->appendRow(new QStandardItem);
    return item;
}

}  // namespace

folder_tree::folder_tree(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this))
{
    // One top row for each root: "/" here, each drive ("C:/") on Windows.
    for (const QFileInfo& root : QDir::drives())
        model_->appendRow(folder_item(root.absoluteFilePath(), root.absoluteFilePath()));
    setModel(model_);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Deep folders widen the column and scroll sideways rather than cutting names.
    setTextElideMode(Qt::ElideNone);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { fill(model_->itemFromIndex(index)); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            emit path_changed(QDir::toNativeSeparators(current.data(path_role).toString()));
    });
}

void folder_tree::fill(QStandardItem* item)
{
    if (!item || item->data(filled_role).toBool())
        return;
    item->setData(true, filled_role);
    item->removeRows(0, item->rowCount());
    const QDir folder(item->data(path_role).toString());
    const QFileInfoList subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        item->appendRow(folder_item(sub.fileName(), sub.absoluteFilePath()));
}

QStandardItem* folder_tree::child_named(QStandardItem* item, const QString& name)
{
    fill(item);
    for (int row = 0; row < item->rowCount(); ++row)
        if (item->child(row)->text() == name)
            return item->child(row);
    return nullptr;
}

QStandardItem* folder_tree::root_of(const QString& clean) const
{
    // A drive letter may come in either case.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (clean.startsWith(model_->item(row)->data(path_role).toString(), Qt::CaseInsensitive))
            return model_->item(row);
    return nullptr;
}

QString folder_tree::path() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? QDir::toNativeSeparators(current.data(path_role).toString()) : QString();
}

bool folder_tree::set_path(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    QStandardItem* item = root_of(clean);
    if (!item)
        return false;
    const QString below_root = clean.mid(item->data(path_role).toString().size());
    for (const QString& name : below_root.split('/', Qt::SkipEmptyParts)) {
        QStandardItem* child = child_named(item, name);
        if (!child)
            return false;
        expand(item->index());
        item = child;
    }
    scrollTo(item->index(), QAbstractItemView::PositionAtCenter);
    // A deep folder's row starts far to the right: scroll sideways to its start.
    const int row_start = visualRect(item->index()).left() - indentation();
    if (row_start < 0 || row_start > viewport()->width() / 3)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + row_start);
    if (item->index() == currentIndex())
        emit path_changed(path());
    else
        setCurrentIndex(item->index());
    return true;
}

}  // namespace zeb
