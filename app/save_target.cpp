#include "app/save_target.h"

#include <QDir>
#include <QFileInfo>

namespace zeb {

save_target save_target_for(const QString& chosen_path, const QString& upper_title, bool names_differ_by_case)
{
    const QDir folder = QFileInfo(chosen_path).absoluteDir();
    if (!names_differ_by_case)
        return {QDir::toNativeSeparators(folder.filePath(upper_title)), false};
    QString path = folder.filePath(upper_title);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.compare(upper_title, Qt::CaseInsensitive) == 0) {
            path = folder.filePath(name);
            break;
        }
    // Compared as paths: the dialog may give the system's separators.
    const bool chosen = QDir::cleanPath(path) == QDir::cleanPath(QDir::fromNativeSeparators(chosen_path));
    return {QDir::toNativeSeparators(path), !chosen && QFileInfo::exists(path)};
}

}  // namespace zeb
