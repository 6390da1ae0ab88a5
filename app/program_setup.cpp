#include "app/program_setup.h"

#include "app/main_window.h"

namespace zeb {

void install_windows(main_window&)
{
}

}  // namespace zeb
