#include "app/program_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace zeb {

void set_program_identity()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(application_id));
    // The desktop's icon theme may hold the installed icon; the program's
    // own copy stands in where it does not.
    const QIcon own(QStringLiteral(":/zebrune/org.zebrune.Zebrune.svg"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(application_id), own));
}

}  // namespace zeb
