#pragma once
// How the desktop knows the program: its desktop entry's name (which ties
// its windows to the menu entry and the icon) and the window icon.

namespace zeb {

inline constexpr const char* application_id = "org.zebrune.Zebrune";

// Sets the desktop file name and the window icon of every window; call
// once the QApplication exists.
void set_program_identity();

}  // namespace zeb
