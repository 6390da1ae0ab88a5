#pragma once
// "&Help": opens the help index in the browser that the desktop
// associates with HTML files.

#include <QString>
#include <QStringList>

#include <optional>

namespace zeb {

class main_window;

// The command that opens `file` in the desktop's default HTML handler: the
// Exec line of the desktop entry that xdg-mime names, expanded for the
// file; xdg-open or gio open with the file when that entry cannot be read
// or expanded. Empty when no handler is registered.
std::optional<QStringList> html_browser_command(const QString& file);

// How a system opens the help index: the browser that the desktop
// associates with HTML files, found the freedesktop way and started as a
// program (Linux), or the system's shell asked to open the page (Windows).
enum class help_opening { desktop_browser, system_shell };

#ifdef _WIN32
inline constexpr help_opening this_systems_help_opening = help_opening::system_shell;
#else
inline constexpr help_opening this_systems_help_opening = help_opening::desktop_browser;
#endif

// The help command: probe file, lookup, start, messages, probe deleted.
void open_help(main_window& owner, help_opening how = this_systems_help_opening);

}  // namespace zeb
