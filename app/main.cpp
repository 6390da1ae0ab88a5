#include "toolkit/guarded_application.h"
#include "toolkit/image_formats_warm_up.h"
#include "app/main_window.h"
#include "app/program_identity.h"
#include "app/program_setup.h"
#include "toolkit/qt_toolkit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    zeb::guarded_application app(argc, argv);
    const zeb::image_formats_warm_up image_formats;
    zeb::set_program_identity();
    zeb::session session(zeb::locate_program_folders(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())));
    zeb::qt_toolkit toolkit;
    zeb::main_window window(session, toolkit);
    zeb::install_windows(window);
    zeb::set_window_icon_after_first_paint(window);
    app.on_failure([&](const QString& what) { toolkit.tell(&window, what, zeb::program_title, zeb::message_icon::exclamation); });
    window.show();
    // A project named on the command line, as the file manager passes it.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        window.open_project_argument(arguments.at(1));
    return zeb::guarded_application::exec();
}
