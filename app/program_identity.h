#pragma once
// How the desktop knows the program: its desktop entry's name (which ties
// its windows to the menu entry and the icon) and the window icon.

class QWidget;

namespace zeb {

inline constexpr const char* application_id = "org.zebrune.Zebrune";

// Sets the desktop file name and the style that makes its standard icons
// when first shown; call once the QApplication exists, before the windows
// are made.
void set_program_identity();

// Sets the window icon of every window once `window` has painted for the
// first time.
void set_window_icon_after_first_paint(QWidget& window);

}  // namespace zeb
