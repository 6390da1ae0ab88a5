#pragma once
// Connects the main window to the windows that it opens.

namespace zeb {

class main_window;

void install_windows(main_window& window);

}  // namespace zeb
