#include "toolkit/toolkit.h"

#include "base/cp1252.h"

#include <QDir>

namespace zeb {

QString from_cp1252(const std::string& text)
{
    return QString::fromStdString(cp1252_to_utf8(text));
}

QString toolkit::shown_path(const QString& path) const
{
    return QDir::toNativeSeparators(path);
}

std::string to_cp1252(const QString& text)
{
    return utf8_to_cp1252(text.toStdString());
}

}  // namespace zeb
