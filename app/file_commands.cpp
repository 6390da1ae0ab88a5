// The "&File" menu: New, Load, Save and Exit, the unsaved-work question,
// the file name rules, and the save with its messages.
#include "app/main_window.h"
#include "app/map_export.h"
#include "app/map_window.h"
#include "toolkit/busy_pointer.h"

#include "app/check_window.h"
#include "app/compare_window.h"
#include "exports/project_export.h"
#include "scenery/bgl_project.h"
#include "scenery/folder_scan.h"
#include "platform/file_io.h"
#include "platform/name_case.h"
#include "app/save_target.h"
#include "app/shown_path.h"
#include "app/import_window.h"
#include "app/update_window.h"
#include "app/data_folder_row.h"
#include "exports/same_airport.h"
#include "checks/project_checks.h"
#include "edit/project_commands.h"
#include "edit/save_name.h"
#include "formats/project_file.h"
#include "scenery/save_pipeline.h"
#include "platform/utf8_paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QStatusBar>

#include <algorithm>
#include <new>
#include <memory>

namespace fs = std::filesystem;

namespace zeb {
namespace {

const QString zeb_filter = QStringLiteral("ZEB files(*.ZEB)");
const QStringList zeb_patterns = {QStringLiteral("*.ZEB"), QStringLiteral("*.zeb"), QStringLiteral("*.Zeb")};

// Upper case for names: ASCII letters only, so that a name keeps every
// other character as the file system has it.
QString ascii_upper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

fs::path to_path(const QString& path)
{
    return path_from_utf8(path.toStdString());
}

// What the failure of a command leaves: busy cleared, the error shown.
template <typename Work>
void guarded(main_window& w, Work&& work)
{
    try {
        work();
    } catch (const failure& f) {
        w.current_session().busy = false;
        w.report_error(f);
    } catch (const std::bad_alloc&) {
        w.current_session().busy = false;
        w.report_error(failure(out_of_memory, "There was not enough memory to finish; your work is kept as it was."));
    }
}

}  // namespace

void main_window::new_file()
{
    if (!may_drop_work("Start with a new airport"))
        return;
    clear_all();
    session_.waivers.clear();
    set_current_project({}, {});
    statusBar()->showMessage("New project");
}

void main_window::set_current_project(const QString& title, const QString& path)
{
    current_title_ = title;
    current_path_ = path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    current_stamp_ = path.isEmpty() ? std::nullopt : stamp_of(to_path(current_path_));
    refresh_title();
}

QString main_window::dialog_folder() const
{
    if (!current_path_.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(current_path_).absolutePath());
    if (!last_dialog_folder_.isEmpty())
        return last_dialog_folder_;
    return QString::fromStdString(utf8_of_path(session_.folders.projects));
}

file_dialog_setup main_window::project_dialog(const QString& title) const
{
    file_dialog_setup setup;
    setup.title = title;
    setup.filter_description = zeb_filter;
    setup.patterns = zeb_patterns;
    setup.default_suffix = "ZEB";
    setup.folder = dialog_folder();
    return setup;
}

void main_window::remember_dialog_choice(const QString& path)
{
    last_dialog_folder_ = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

void main_window::load_file()
{
    if (!may_drop_work("Load a new airport"))
        return;
    const file_dialog_setup setup = project_dialog("Load airport file");
    for (;;) {
        const std::optional<chosen_file> chosen = tk_.open_file(this, setup);
        if (!chosen)
            return;
        remember_dialog_choice(chosen->path);
        const QString title = ascii_upper(chosen->title);
        const QString path = ascii_upper(chosen->path);
        if (path.trimmed().size() <= 4 || !path.endsWith(".ZEB"))
            continue;
        open_project(*chosen);
        return;
    }
}

void main_window::open_project(const chosen_file& chosen)
{
    const QString title = ascii_upper(chosen.title);
    guarded(*this, [&] {
        load_airport(to_cp1252(title), to_path(chosen.path));
        // Only a project that loaded gives its name to the next save.
        session_.last_file_title = to_cp1252(title);
        set_current_project(title, chosen.path);
        remember_recent(current_path_);
    });
}

void main_window::open_project_argument(const QString& path)
{
    const QFileInfo file(path);
    open_project({file.absoluteFilePath(), file.fileName()});
}

void main_window::save_file_command()
{
    // The project's own folder and name: a new project offers none.
    file_dialog_setup setup = project_dialog("Save airport file");
    setup.proposed_name = current_title_.isEmpty() ? QString("*.ZEB") : current_title_;
    setup.overwrite_prompt = true;
    for (;;) {
        const std::optional<chosen_file> chosen = tk_.save_file(this, setup);
        if (!chosen)
            return;
        remember_dialog_choice(chosen->path);
        const QString title = ascii_upper(chosen->title);
        const QString path = ascii_upper(chosen->path);
        const QString trimmed = path.trimmed();
        // The proposed pattern itself is no file name, with or without its folder.
        if (trimmed == "*.ZEB" || title.trimmed() == "*.ZEB" || trimmed.size() <= 4 || !path.endsWith(".ZEB"))
            continue;
        if (const std::string refusal = save_name_problem(to_cp1252(title)); !refusal.empty()) {
            tk_.tell(this, from_cp1252(refusal));
            continue;
        }
        // The dialog asks only about the name as typed; a file that differs
        // from it only in case is replaced too, so ask about that one here.
        const save_target target = save_target_for(
            chosen->path, title, names_differ_by_case(to_path(QFileInfo(chosen->path).absolutePath())));
        if (target.ask) {
            const message_request question{QFileInfo(target.path).fileName()
                                               + " already exists.\r\nDo you want to replace it?",
                                           "Save airport file", box_buttons::yes_no, message_icon::question, false};
            if (tk_.message_box(this, question) != box_answer::yes)
                continue;
        }
        save_as(title, target.path);
        return;
    }
}

void main_window::save_as(const QString& title, const QString& target)
{
    killl();
    guarded(*this, [&] { save_file(title.toStdString(), to_path(target)); });
    killl();
}

void main_window::save_current_command()
{
    // A project with a name of its own is saved there, without a dialog;
    // one without (or whose name the save rules refuse) asks for one.
    if (current_path_.isEmpty() || !save_name_problem(to_cp1252(current_title_)).empty()) {
        save_file_command();
        return;
    }
    save_as(current_title_, current_path_);
}

bool main_window::keep_waivers(const fs::path& project)
{
    try {
        write_waiver_file(project, session_.waivers);
        return true;
    } catch (const failure& f) {
        statusBar()->showMessage("The accepted findings could not be kept: "
                                 + from_cp1252(f.said()));
        return false;
    }
}

void main_window::change_acceptances(const std::function<void()>& change)
{
    // Beside a saved project file at once, which stays saved; with
    // unsaved work (or no file yet) on the next save, as the waivers
    // must match the project file they lie beside.
    const bool saved = !session_.dirty && !current_path_.isEmpty();
    change();
    statusBar()->showMessage(from_cp1252(last_step_text(session_)));
    if (saved && keep_waivers(to_path(current_path_)))
        mark_saved(session_);
}

void main_window::check_project_command()
{
    check_window window(tk_, [this] { return judge_project_in_folder(session_); }, this);
    connect(&window, &check_window::accept_wanted, this, [this](const finding& f, const std::string& reason) {
        change_acceptances([&] { accept_finding(session_, f, reason); });
    });
    connect(&window, &check_window::withdraw_wanted, this, [this](const std::string& rule, int airport, int runway) {
        change_acceptances([&] { withdraw_acceptance(session_, rule, airport, runway); });
    });
    connect(&window, &check_window::fix_wanted, this, [this](const finding& f) {
        fix_finding(session_, f);
        statusBar()->showMessage(from_cp1252(last_step_text(session_)));
    });
    connect(&window, &check_window::open_wanted, this, [this](int airport, int runway, const QString& field) {
        if (!session_.table.airport(airport).used())
            return;
        session_.current_airport = static_cast<std::int16_t>(airport);
        emit airport_editor_wanted(runway, field);
    });
    tk_.show_modal(window);
}

namespace {

// The message after an import: the three lists of each airport under
// their headings; empty when there is nothing to tell.
QString import_report(const airport_data::import_result& result, const QString& first_line)
{
    QString sections;
    for (const auto& [heading, items] : airport_data::sections(result)) {
        if (items->empty())
            continue;
        sections += (sections.isEmpty() ? " " : "\r\n") + QString(heading) + ":";
        for (const std::string& item : *items)
            sections += "\r\n- " + from_cp1252(item);
    }
    return sections.isEmpty() ? QString() : first_line + sections;
}

}  // namespace

namespace {

// The ends the open data numbers by true north, by imported airport.
std::vector<std::vector<true_north_record>> true_north_records(const std::vector<airport_data::import_result>& chosen)
{
    std::vector<std::vector<true_north_record>> records;
    for (const auto& result : chosen) {
        records.emplace_back();
        for (const auto& end : result.true_north)
            records.back().push_back({end.runway, end.ident});
    }
    return records;
}

}  // namespace

// An airport chosen for import joins `chosen`, unless its reference
// position cannot be read or the project (or what is chosen before it)
// holds it already; then why goes to `skipped`.
void main_window::take_import(airport_data::import_result result, const QString& ident,
                              std::vector<airport_data::import_result>& chosen, std::vector<QString>& skipped) const
{
    if (!result.refused.empty()) {
        skipped.push_back(ident + ": " + from_cp1252(result.refused));
        return;
    }
    std::string how;
    if (const int slot = slot_holding(session_.table, result.airport, &how); slot != 0) {
        skipped.push_back(ident + ": in the project already as sequence " + QString::number(slot) + " ("
                          + QString::fromStdString(how) + ")");
        return;
    }
    for (const auto& earlier : chosen)
        if (!same_airport(earlier.airport, result.airport).empty()) {
            skipped.push_back(ident + ": chosen twice");
            return;
        }
    chosen.push_back(std::move(result));
}

void main_window::import_rows(const airport_data& open_data, const std::vector<std::size_t>& rows, QWidget* asking)
{
    std::vector<airport_data::import_result> chosen;
    std::vector<QString> skipped;
    for (const std::size_t row : rows)
        take_import(open_data.import(row), QString::fromStdString(std::string(open_data.ident_of(row))), chosen,
                    skipped);
    const auto free_slots = static_cast<std::size_t>(airport_slots - session_.table.airports_in_use());
    // What finds no free slot stays out, and is named.
    for (std::size_t k = free_slots; k < chosen.size(); ++k)
        skipped.push_back(from_cp1252(chosen[k].airport.icao_id.str()).trimmed() + ": no free sequence");
    std::vector<airport_entry> airports;
    for (std::size_t k = 0; k < chosen.size() && k < free_slots; ++k)
        airports.push_back(chosen[k].airport);
    if (const std::vector<int> filled = airports.empty() ? std::vector<int>{} : import_airports(session_, airports);
        filled.size() == 1)
        statusBar()->showMessage("Imported " + from_cp1252(airport_step_name(session_.table, filled.front())));
    else if (!filled.empty())
        statusBar()->showMessage(QString("Imported %1 airports into sequences %2 to %3")
                                     .arg(filled.size())
                                     .arg(filled.front())
                                     .arg(filled.back()));
    if (!skipped.empty())
        tk_.tell(asking, "Not imported:\r\n- " + QStringList(skipped.begin(), skipped.end()).join("\r\n- "),
                 "Import airport", message_icon::information);
}

void main_window::import_airport_command()
{
    const int free_slots = airport_slots - session_.table.airports_in_use();
    import_window window(tk_, import_folder_, free_slots, this);
    window.set_update_source(open_data_source_);
    window.offer_comparison(session_.table.airports_in_use() > 0);
    connect(&window, &import_window::folder_chosen, this, [this](const QString& folder) {
        import_folder_ = folder;
        emit import_folder_chosen(folder);
    });
    connect(&window, &import_window::comparison_wanted, this, &main_window::compare_command);
    std::vector<airport_data::import_result> chosen;
    std::vector<QString> skipped;
    connect(&window, &import_window::import_wanted, this, [&](const std::vector<std::size_t>& rows) {
        if (window.data())
            for (const std::size_t row : rows)
                take_import(window.data()->import(row), QString::fromStdString(std::string(window.data()->ident_of(row))),
                            chosen, skipped);
    });
    connect(&window, &import_window::split_wanted, this, [&](const std::vector<std::size_t>& rows) {
        if (window.data() && split_import(*window.data(), rows, free_slots, &window))
            window.reject();  // the table itself is unchanged
    });
    tk_.show_modal(window);
    if (!skipped.empty()) {
        QString text = "Not imported:";
        for (const QString& line : skipped)
            text += "\r\n- " + line;
        tk_.tell(this, text, "Import airport", message_icon::information);
    }
    if (chosen.empty() || free_slots == 0)
        return;
    const std::size_t before_import = session_.history.position();
    std::vector<airport_entry> airports;
    airports.reserve(chosen.size());
    for (const auto& result : chosen)
        airports.push_back(result.airport);
    const std::vector<int> filled = import_airports(session_, airports, true_north_records(chosen));
    if (filled.empty())
        return;
    if (filled.size() > 1) {
        // Several: one message for all, no review; Undo takes them all back.
        statusBar()->showMessage(QString("Imported %1 airports into sequences %2 to %3")
                                     .arg(filled.size())
                                     .arg(filled.front())
                                     .arg(filled.back()));
        QString text;
        for (std::size_t k = 0; k < filled.size(); ++k) {
            const QString line = from_cp1252(airport_step_name(session_.table, filled[k]));
            const QString report = import_report(chosen[k], line + ".");
            text += (k == 0 ? "" : "\r\n") + (report.isEmpty() ? line : report);
        }
        tk_.tell(this, QString("Imported %1 airports:\r\n").arg(filled.size()) + text, "Import airport",
                 message_icon::information);
        return;
    }
    const int slot = filled.front();
    const QString imported = from_cp1252(airport_step_name(session_.table, slot));
    statusBar()->showMessage("Imported " + imported);
    if (const QString report = import_report(chosen.front(), "Imported into sequence " + QString::number(slot) + ".");
        !report.isEmpty())
        tk_.tell(this, report, "Import airport", message_icon::information);
    session_.current_airport = static_cast<std::int16_t>(slot);
    editor_accepted_ = false;
    emit airport_editor_wanted();
    // Cancel in the review drops the import, and what was done in the review.
    if (!editor_accepted_) {
        take_back_to(session_, before_import);
        statusBar()->showMessage("The import of " + imported + " was cancelled");
    }
}

void main_window::update_open_data_command()
{
    const std::optional<QString> folder = update_open_data_shown(tk_, this, import_folder_, open_data_source_);
    if (!folder)
        return;
    choose_import_folder(*folder);
    QString problem;
    const std::unique_ptr<airport_data> fetched = read_airport_data(*folder, problem);
    const QString updated = "The open data is updated: "
                            + (fetched ? data_date_text(fetched->airport_count(), *folder) : problem);
    statusBar()->showMessage(updated);
    if (session_.table.airports_in_use() == 0) {
        tk_.tell(this, updated, "Update open data", message_icon::information);
        return;
    }
    if (tk_.message_box(this, {updated + "\r\nCompare the open project with it?", "Update open data",
                               box_buttons::yes_no, message_icon::question, true})
        == box_answer::yes)
        compare_command();
}

void main_window::compare_command()
{
    compare_window window(session_, tk_, import_folder_, this);
    connect(&window, &compare_window::folder_chosen, this, [this](const QString& folder) {
        import_folder_ = folder;
        emit import_folder_chosen(folder);
    });
    connect(&window, &compare_window::updates_accepted, this,
            [this](const std::vector<airport_update>& updates) {
                update_airports(session_, updates);
                statusBar()->showMessage(from_cp1252(last_step_text(session_)));
            });
    tk_.show_modal(window);
}

void main_window::open_scenery_command()
{
    if (!may_drop_work("Open a scenery file"))
        return;
    file_dialog_setup setup;
    setup.title = "Open a scenery file";
    setup.filter_description = "Airport directory files";
    setup.patterns = {"*.bgl", "*.BGL"};
    setup.folder = QString::fromStdString(session_.settings.scenery_folder);
    if (const std::optional<chosen_file> chosen = tk_.open_file(this, setup))
        open_scenery_path(*chosen);
}

void main_window::open_scenery_path(const chosen_file& chosen)
{
    guarded(*this, [&] {
        const bgl_project read = read_bgl_project(read_whole_file(to_path(chosen.path)));
        if (!read.table) {
            tk_.tell(this, from_cp1252(read.refusal), "Open scenery file", message_icon::exclamation);
            return;
        }
        // A new project, the airports in it as one step that Undo takes back.
        clear_all();
        session_.waivers.clear();
        set_current_project({}, {});
        std::vector<airport_entry> airports;
        for (int slot = 1; slot <= airport_slots; ++slot)
            if (read.table->airport(slot).used())
                airports.push_back(read.table->airport(slot));
        import_airports(session_, airports);
        statusBar()->showMessage("Opened " + chosen.title + ": " + table_counts());
        if (!read.left_out.empty()) {
            // The list goes into the box's scrollable details, however long.
            QStringList lines;
            for (const std::string& what : read.left_out)
                lines << "- " + from_cp1252(what);
            tk_.tell_listed(this,
                            "Opened " + chosen.title + ". What the table cannot hold was left out ("
                                + QString::number(read.left_out.size()) + (read.left_out.size() == 1 ? " line" : " lines")
                                + ": Show Details).",
                            lines.join("\n"), "Open scenery file", message_icon::information);
        }
    });
}

void main_window::export_command()
{
    file_dialog_setup setup;
    setup.title = "Export the project";
    setup.filter_description = "GeoJSON, KML or CSV";
    setup.patterns = {"*.geojson", "*.kml", "*.csv"};
    setup.default_suffix = "geojson";
    setup.folder = dialog_folder();
    const QString project = current_title_.isEmpty() ? QString("Untitled") : QFileInfo(current_title_).completeBaseName();
    setup.proposed_name = project + ".geojson";
    setup.overwrite_prompt = true;
    const std::optional<chosen_file> chosen = tk_.save_file(this, setup);
    if (!chosen)
        return;
    remember_dialog_choice(chosen->path);
    const std::optional<export_format> format = export_format_named(QFileInfo(chosen->path).suffix().toStdString());
    if (!format) {
        tk_.tell(this, "Zebrune exports GeoJSON, KML and CSV: choose a name ending in .geojson, .kml or .csv.",
                 "Export", message_icon::exclamation);
        return;
    }
    guarded(*this, [&] {
        write_whole_file(to_path(chosen->path), export_project(session_.table, *format, project.toStdString()));
        statusBar()->showMessage("Exported " + chosen->title + ": " + table_counts());
    });
}

void main_window::export_map_command()
{
    map_command();
    file_dialog_setup setup;
    setup.title = "Export the map";
    setup.filter_description = map_svg_available() ? "PNG or SVG picture" : "PNG picture";
    setup.patterns = {"*.png"};
    if (map_svg_available())
        setup.patterns.push_back("*.svg");
    setup.default_suffix = "png";
    setup.folder = dialog_folder();
    const QString project = current_title_.isEmpty() ? QString("Untitled") : QFileInfo(current_title_).completeBaseName();
    setup.proposed_name = project + " map.png";
    setup.overwrite_prompt = true;
    const std::optional<chosen_file> chosen = tk_.save_file(this, setup);
    if (!chosen)
        return;
    remember_dialog_choice(chosen->path);
    const std::optional<map_picture_format> format = map_picture_format_named(QFileInfo(chosen->path).suffix());
    if (!format) {
        tk_.tell(this,
                 map_svg_available() ? "Zebrune writes the map as PNG or SVG: choose a name ending in .png or .svg."
                                     : "Zebrune writes the map as PNG: choose a name ending in .png.",
                 "Export map", message_icon::exclamation);
        return;
    }
    guarded(*this, [&] {
        const QByteArray picture = map_picture(map_->canvas(), *format);
        write_whole_file(to_path(chosen->path), std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
        statusBar()->showMessage("Exported the map as " + chosen->title);
    });
}

void main_window::exit_program()
{
    if (!may_drop_work("Exit"))
        return;
    leaving_ = true;
    close();
}

void main_window::load_airport(const std::string&, const fs::path& fileandpath)
{
    busy_pointer pointer(tk_);
    // Read first: a failed load leaves the table and the list as they were.
    const auto loaded = std::make_unique<airport_table>();
    read_project_file(*loaded, fileandpath);
    waiver_reading waivers;
    std::string unread_waivers;
    try {
        waivers = read_waiver_file(fileandpath, *loaded);
    } catch (const failure& f) {
        unread_waivers = f.said();
        waivers.unreadable.push_back(path_text(waiver_file_of(fileandpath).filename()) + " was not read: " + f.said());
    }
    clear_all();
    load_project(session_, *loaded, std::move(waivers));
    if (!unread_waivers.empty())
        statusBar()->showMessage("The accepted findings could not be read: " + from_cp1252(unread_waivers));
    statusBar()->showMessage("Loaded " + shown_path(tk_, fileandpath.filename()) + ": " + table_counts());
}

void main_window::save_file(const std::string& filename, const fs::path& fileandpath)
{
    name_list_->clear();
    warning_list_->clear();
    busy_pointer pointer(tk_);
    // Another save of the same work folder: say that this one waits, and
    // keep the window painted meanwhile.
    lock_patience patience;
    patience.waiting = [this](const std::string& text) {
        statusBar()->showMessage(from_cp1252(text));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    patience.still_waiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Once the project file is written, Save writes there from now on and
    // the accepted findings stand beside it, whatever the build does.
    const QString title = QString::fromStdString(filename);
    const QString target = QString::fromStdString(utf8_of_path(fileandpath));
    const build_outcome outcome = zeb::save_file(session_, filename, fileandpath, patience, [&] {
        set_current_project(title, target);
        remember_recent(current_path_);
        keep_waivers(fileandpath);
    });
    const QString saved = shown_path(tk_, fileandpath.filename());
    const QString counts = table_counts();
    statusBar()->showMessage(outcome.compiled
                                 ? "Saved " + saved + " and built " + shown_path(tk_, outcome.bgl_path.filename())
                                       + ": " + counts
                                 : "Saved " + saved + "; no BGL file was built: " + counts);
    for (const std::string& name : outcome.name_list)
        name_list_->addItem(from_cp1252(name));
    for (const std::string& warning : outcome.warning_list)
        warning_list_->addItem(from_cp1252(warning));
    for (const save_message& m : outcome.messages)
        tk_.tell(this, from_cp1252(m.text), m.caption.empty() ? program_title : from_cp1252(m.caption),
                 m.icon);
    if (outcome.started && warning_list_->count() > 0) {
        place_warning_panel();
        warning_->setEnabled(true);
        warning_frame_->setVisible(true);
    }
    // Errors of the checks are offered, never a block on the save; accepted
    // ones are not counted.
    const std::vector<finding> findings = judge_project(session_).open;
    const auto errors = std::count_if(findings.begin(), findings.end(),
                                      [](const finding& f) { return f.severity == severity::error; });
    if (errors > 0
        && tk_.message_box(this, {QString("The project was saved, but the checks found %1 error%2.\r\nDo you want to "
                                          "see the findings?")
                                      .arg(errors)
                                      .arg(errors == 1 ? "" : "s"),
                                  "Check project", box_buttons::yes_no, message_icon::question, true})
               == box_answer::yes)
        check_project_command();
}

}  // namespace zeb
