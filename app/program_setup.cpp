#include "app/program_setup.h"

#include "app/help_launcher.h"
#include "app/main_window.h"
#include "app/setup_dialog.h"
#include "editors/airport_editor.h"

namespace zeb {

void install_windows(main_window& window)
{
    window.open_airport_editor = open_airport_editor;
    window.open_setup = open_setup_dialog;
    window.open_help = open_help;
}

}  // namespace zeb
