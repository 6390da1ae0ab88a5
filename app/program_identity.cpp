#include "app/program_identity.h"

#include "toolkit/deferred_icon_style.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>

namespace zeb {
namespace {

// Sets the program's icon once the window it watches has painted for the
// first time, then goes.
class icon_after_first_paint : public QObject {
public:
    explicit icon_after_first_paint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] {
                // The program's own copy, the drawing that the install lays
                // into the icon theme: a search of the desktop's icon themes
                // would find the same picture at greater cost.
                QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/zebrune/org.zebrune.Zebrune.svg")));
                deleteLater();
            }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void set_program_identity()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(application_id));
    QApplication::setStyle(new deferred_icon_style);
}

void set_window_icon_after_first_paint(QWidget& window)
{
    // Reading the icon loads Qt's image and icon plugins: after the first
    // paint, so that the window is not kept waiting for them.
    new icon_after_first_paint(window);
}

}  // namespace zeb
