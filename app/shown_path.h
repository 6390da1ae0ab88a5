#pragma once
// A path of the core (UTF-8 text as the file system gives it) as the
// windows show it: through the toolkit's shown_path, in the system's own
// form ("C:\Scenery\MYAPT.bgl" on Windows).

#include "toolkit/toolkit.h"

#include <QString>

#include <filesystem>

namespace zeb {

QString shown_path(const toolkit& tk, const std::filesystem::path& path);

}  // namespace zeb
