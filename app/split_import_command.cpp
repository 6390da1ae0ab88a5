// "Import all shown" with more airports than free sequences: the airports
// written as new projects of up to 75 each, each region kept together.
#include "app/main_window.h"
#include "app/shown_path.h"

#include "base/failure.h"
#include "opendata/split_import.h"
#include "toolkit/toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zeb {
namespace {

QString count_of(std::size_t n, const char* one, const char* many)
{
    return QString::number(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool main_window::split_import(const airport_data& open_data, const std::vector<std::size_t>& rows, int free_slots,
                               QWidget* owner)
{
    const QString question = QString("The %1 airports shown do not fit the %2 free sequences. Write them as new projects "
                                     "of up to 75 airports each, each region kept together?")
                                 .arg(rows.size())
                                 .arg(free_slots);
    if (tk_.message_box(owner, {question, "Import all shown", box_buttons::yes_no, message_icon::question, true})
        != box_answer::yes)
        return false;
    file_dialog_setup setup = project_dialog("Name of the new projects");
    setup.proposed_name = "IMPORT.ZEB";
    const std::optional<chosen_file> chosen = tk_.save_file(owner, setup);
    if (!chosen)
        return false;
    // NAME.ZEB gives NAME-1.ZEB, NAME-2.ZEB ... beside it.
    const QFileInfo named(chosen->path);
    const QString prefix = named.dir().filePath(named.suffix().compare("ZEB", Qt::CaseInsensitive) == 0
                                                    ? named.completeBaseName()
                                                    : named.fileName());
    try {
        const split_outcome written = write_split_projects(open_data, rows, prefix.toStdString());
        if (!written.standing.empty()) {
            tk_.tell(owner,
                     shown_path(tk_, written.standing.filename())
                         + " exists: the import writes new projects only, and nothing was written.",
                     "Import all shown", message_icon::exclamation);
            return false;
        }
        QStringList lines;
        for (const split_project& p : written.projects) {
            const std::size_t more = p.regions.empty() ? 0 : p.regions.size() - 1;
            lines << QString("%1: %2 (%3%4)")
                         .arg(shown_path(tk_, p.path.filename()),
                              count_of(p.airports.size(), "airport", "airports"),
                              QString::fromStdString(p.regions.empty() ? std::string() : p.regions.front()),
                              more == 0 ? QString() : " and " + count_of(more, "more region", "more regions"));
        }
        tk_.tell_listed(owner, "Wrote " + count_of(written.projects.size(), "project", "projects") + " in " + tk_.shown_path(QDir::toNativeSeparators(named.dir().path())) + ".",
                        lines.join("\n"), "Import all shown", message_icon::information);
        return true;
    } catch (const failure& f) {
        report_error(f);
        return false;
    }
}

}  // namespace zeb
