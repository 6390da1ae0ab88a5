#include "app/program_start.h"

#include "app/main_window.h"
#include "app/program_identity.h"
#include "app/program_setup.h"
#include "toolkit/guarded_application.h"
#include "toolkit/image_formats_warm_up.h"
#include "toolkit/qt_toolkit.h"

namespace zeb {

int run_program(guarded_application& app, program_folders folders)
{
    const image_formats_warm_up image_formats;
    set_program_identity();
    session session(std::move(folders));
    qt_toolkit toolkit;
    main_window window(session, toolkit);
    install_windows(window);
    set_window_icon_after_first_paint(window);
    app.on_failure([&](const QString& what) { toolkit.tell(&window, what, program_title, message_icon::exclamation); });
    window.show();
    // A project named on the command line, as the file manager passes it.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        window.open_project_argument(arguments.at(1));
    return guarded_application::exec();
}

}  // namespace zeb
