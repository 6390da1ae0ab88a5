#include "app/program_setup.h"

#include "app/main_window.h"
#include "editors/airport_editor.h"

namespace zeb {

void install_windows(main_window& window)
{
    window.open_airport_editor = open_airport_editor;
}

}  // namespace zeb
