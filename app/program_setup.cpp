#include "app/program_setup.h"

#include "app/help_launcher.h"
#include "app/main_window.h"
#include "app/setup_dialog.h"
#include "editors/airport_editor.h"

namespace zeb {

void install_windows(main_window& window)
{
    QObject::connect(&window, &main_window::airport_editor_wanted, &window, [&window](int runway) {
        open_airport_editor(window.current_session(), window.kit(), window, &window, runway);
    });
    QObject::connect(&window, &main_window::setup_wanted, &window, [&window] { open_setup_dialog(window); });
    QObject::connect(&window, &main_window::help_wanted, &window, [&window] { open_help(window); });
}

}  // namespace zeb
