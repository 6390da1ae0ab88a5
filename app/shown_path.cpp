#include "app/shown_path.h"

#include "platform/utf8_paths.h"

namespace zeb {

QString shown_path(const toolkit& tk, const std::filesystem::path& path)
{
    return tk.shown_path(QString::fromStdString(utf8_of_path(path)));
}

}  // namespace zeb
