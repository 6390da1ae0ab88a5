/*
 * Opens the help index in a browser and, when that fails, says in a message box where the pages
 * are. open_help works out the paths and picks one of two routes. The desktop route asks xdg-mime
 * for the default HTML entry, finds it in the application folders and expands its Exec line, with
 * xdg-open or gio as the fallback; the shell route hands the page to the toolkit. Both tell a
 * missing browser from a failed start.
 */
#include "app/help_launcher.h"

#include "toolkit/desktop_exec.h"
#include "app/main_window.h"
#include "platform/file_io.h"
#include "platform/utf8_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace zeb {
namespace {

// The folders that hold desktop entries, most personal first.
QStringList application_folders()
{
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // Unset and empty variables both read as empty and take the default.
    if (home.isEmpty())
        home = QDir::homePath() + "/.local/share";
    folders << home + "/applications";
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    // Skipping empty parts keeps "/a::/b" from adding a bare "/applications"; it gives
    // /a/applications and /b/applications.
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts))
        folders << dir + "/applications";
    return folders;
}

// The command of a desktop entry for a file, when the entry can be read
// and its Exec line expanded to a program that exists.
std::optional<QStringList> entry_command(const QString& entry_name, const QString& file)
{
    // The first folder where the entry opens decides: if its Exec line or program fails, later
    // folders are not tried and html_browser_command falls back to the openers.
    for (const QString& folder : application_folders()) {
        QFile entry_file(folder + "/" + entry_name);
        if (!entry_file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const desktop_entry entry =
            parse_desktop_entry(QString::fromUtf8(entry_file.readAll()), entry_file.fileName());
        std::optional<QStringList> command = expand_exec(entry, file);
        if (!command)
            return std::nullopt;
        // A name with a slash is kept as it is; a bare name is searched for in PATH and comes back
        // empty when not found.
        const QString program = command->front().contains('/') ? command->front()
                                                               : QStandardPaths::findExecutable(command->front());
        if (program.isEmpty())
            return std::nullopt;
        command->front() = program;
        return command;
    }
    return std::nullopt;
}

// The desktop's own opener for a file.
std::optional<QStringList> opener_command(const QString& file)
{
    if (const QString xdg_open = QStandardPaths::findExecutable("xdg-open"); !xdg_open.isEmpty())
        return QStringList{xdg_open, file};
    // Unlike xdg-open, gio needs its subcommand before the file.
    if (const QString gio = QStandardPaths::findExecutable("gio"); !gio.isEmpty())
        return QStringList{gio, "open", file};
    return std::nullopt;
}

}  // namespace

std::optional<QStringList> html_browser_command(const QString& file)
{
    QProcess query;
    query.start("xdg-mime", {"query", "default", "text/html"});
    // Both waits block the caller; a missing xdg-mime fails the first, and one that runs past 10
    // seconds fails the second.
    if (!query.waitForStarted() || !query.waitForFinished(10000))
        return std::nullopt;
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Without a named handler the openers are not tried, so the user is told that no browser was
    // found.
    if (query.exitCode() != 0 || entry.isEmpty())
        return std::nullopt;
    if (auto command = entry_command(entry, file))
        return command;
    return opener_command(file);
}

namespace {

void tell_not_opened(main_window& owner, const QString& where)
{
    owner.kit().message_box(&owner, {"Web Page not Opened", "Loading help Failed", box_buttons::ok,
                                     message_icon::exclamation, false, where});
}

void tell_no_browser(main_window& owner, const QString& where)
{
    owner.kit().message_box(&owner, {"Could not find associated Browser",
                                     "Browser Not Found, help is available in HTML format only", box_buttons::ok,
                                     message_icon::exclamation, false, where});
}

void open_with_desktop_browser(main_window& owner, const QString& index, const QString& where)
{
    // The list holds the program first: {"/usr/bin/gio", "open", index} starts /usr/bin/gio with
    // "open" and index as arguments.
    const std::optional<QStringList> browser = html_browser_command(index);
    if (!browser)
        tell_no_browser(owner, where);
    else if (!owner.kit().start_program(browser->front(), browser->mid(1)))
        tell_not_opened(owner, where);
}

void open_through_system_shell(main_window& owner, const QString& index, const QString& where)
{
    switch (owner.kit().open_document(index)) {
    case document_opening::opened: break;
    case document_opening::no_program: tell_no_browser(owner, where); break;
    case document_opening::failed: tell_not_opened(owner, where); break;
    }
}

}  // namespace

void open_help(main_window& owner, help_opening how)
{
    const program_folders& folders = owner.current_session().folders;
    const std::filesystem::path probe = folders.work / "temphtm.HTM";
    try {
        write_whole_file(probe, "\"<HTML> <\\HTML>\"\r\n");
    } catch (const failure&) {
        // The probe only asks the desktop; the lookup goes on without it.
    }
    const toolkit& kit = owner.kit();
    const QString index = kit.shown_path(QString::fromStdString(utf8_of_path(folders.help_index())));
    // Where the pages are, to open by hand: text that can be selected and copied.
    const QString where = "The help pages are in "
        + kit.shown_path(QString::fromStdString(utf8_of_path(folders.help_index().parent_path()))) + "; open " + index
        + " in a web browser.";
    if (how == help_opening::system_shell)
        open_through_system_shell(owner, index, where);
    else
        open_with_desktop_browser(owner, index, where);
    // Both routes come back here after reporting a failure too, so the probe is removed either
    // way; it may not exist if the write failed.
    remove_file_quietly(probe);
}

}  // namespace zeb
