#pragma once
// "&Help": opens the help index in the browser that the desktop
// associates with HTML files.

#include <QString>

#include <optional>

namespace zeb {

class main_window;

// The program of the desktop's default HTML handler: the desktop entry
// that xdg-mime names, its program, or xdg-open when the entry cannot be
// read. Empty when no handler is registered.
std::optional<QString> find_html_browser();

// The help command: probe file, lookup, start, messages, probe deleted.
void open_help(main_window& owner);

}  // namespace zeb
