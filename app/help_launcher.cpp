#include "app/help_launcher.h"

#include "app/main_window.h"
#include "data/file_io.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace zeb {
namespace {

// The folders that hold desktop entries, most personal first.
QStringList application_folders()
{
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + "/.local/share";
    folders << home + "/applications";
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts))
        folders << dir + "/applications";
    return folders;
}

// The program that a desktop entry's Exec line starts, without its arguments.
std::optional<QString> entry_program(const QString& entry)
{
    for (const QString& folder : application_folders()) {
        QFile file(folder + "/" + entry);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        bool in_main_group = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith('['))
                in_main_group = line == "[Desktop Entry]";
            else if (in_main_group && line.startsWith("Exec=")) {
                const QStringList words = QProcess::splitCommand(line.mid(5));
                if (words.isEmpty())
                    return std::nullopt;
                const QString found = QStandardPaths::findExecutable(words.first());
                return found.isEmpty() ? words.first() : found;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> find_html_browser()
{
    QProcess query;
    query.start("xdg-mime", {"query", "default", "text/html"});
    if (!query.waitForStarted() || !query.waitForFinished(10000))
        return std::nullopt;
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (query.exitCode() != 0 || entry.isEmpty())
        return std::nullopt;
    if (const auto program = entry_program(entry))
        return program;
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return std::nullopt;
    return opener;
}

void open_help(main_window& owner)
{
    const std::filesystem::path folder = owner.current_session().program_folder;
    const std::filesystem::path probe = folder / "temphtm.HTM";
    try {
        write_whole_file(probe, "\"<HTML> <\\HTML>\"\r\n");
    } catch (const failure&) {
        // The probe only asks the desktop; the lookup goes on without it.
    }
    const std::optional<QString> browser = find_html_browser();
    const QString index = QString::fromStdString((folder / "help" / "zebindex.htm").string());
    if (browser) {
        if (!owner.kit().start_program(*browser, {index}))
            owner.kit().tell(&owner, "Web Page not Opened", "Loading help Failed", box_icon::exclamation);
    } else {
        owner.kit().tell(&owner, "Could not find associated Browser",
                         "Browser Not Found, help is available in HTML format only", box_icon::exclamation);
    }
    remove_file_quietly(probe);
}

}  // namespace zeb
