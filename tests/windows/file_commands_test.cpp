/*
 * Drives the main window's file commands from start to finish, through menu texts and scripted
 * dialogs, and then checks the window, the shared state and the files on disk. A test starts a
 * window_fixture, fills the airport table or a project file, and queues on f.tk the file choices,
 * box answers and modal handlers the command will meet. Only then does it trigger the command,
 * because the dialogs are answered while the trigger is still running. Afterwards f.tk tells which
 * boxes and dialogs appeared, while f.s holds the table, the waivers and the dirty and busy state.
 * A handler for a window opened from another window is queued inside the outer handler, just
 * before the action that opens it.
 */
#include "toolkit/guarded_application.h"
#include "app/save_target.h"
#include "assembler/bgl_writer.h"
#include "base/numbers.h"
#include "assembler/source_parser.h"
#include "checks/waivers.h"
#include "formats/project_file.h"
#include "opendata/airport_data.h"
#include "support/example_table.h"
#include "support/lock_held_elsewhere.h"
#include "support/typed_mistakes.h"
#include "support/window_fixture.h"

#include <QGroupBox>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <new>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::click_in;
using test::in;
using test::type_into;
using test::window_fixture;

// The boxes are matched on their text, so the line break has to be the same \r\n pair the program
// puts into the question.
const QString unsaved = "Work has not been saved\r\nDo you want to continue?";

// Builds the answer of a file dialog: the full path and the bare file name. The title keeps the
// case it was given, so for "myapt.zeb" any upper-casing seen later was done by the program.
chosen_file chosen(const fs::path& path)
{
    return {QString::fromStdString(path.string()), QString::fromStdString(path.filename().string())};
}

// Each command runs twice in one window. After No the work is still dirty, so the same command
// must ask a second time, and that second question is answered with Yes. A fresh window per row is
// needed because the Yes pass clears the table or closes the window.
TEST(FileCommands, UnsavedWorkQuestion)
{
    struct row { QString command; QString caption; };
    const row rows[] = {{"&New file", "Start with a new airport"}, {"&Load file", "Load a new airport"},
                        {"E&xit", "Exit"}, {"Open scenery &file...", "Open a scenery file"}};
    for (const row& r : rows) {
        // No: nothing changes.
        window_fixture f;
        f.start();
        test::put_example_airport(f.s.table, 1);
        // The airport was put straight into the table, so the list has to be refreshed before
        // f.cell can find it there.
        f.window->show_data();
        f.s.dirty = true;
        f.tk.expect_box(unsaved, box_answer::no);
        f.trigger(r.command);
        EXPECT_EQ(f.tk.boxes.back().caption, r.caption);
        EXPECT_EQ(f.tk.boxes.back().buttons, box_buttons::yes_no_save);
        EXPECT_FALSE(f.tk.boxes.back().yes_is_default);  // Enter keeps the work
        EXPECT_EQ(f.tk.boxes.back().icon, message_icon::question);
        EXPECT_TRUE(f.s.dirty);
        EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
        EXPECT_TRUE(f.window->isVisible());

        // Yes: the command goes on.
        f.tk.expect_box(unsaved, box_answer::yes);
        // After Yes only the two commands that open a file go on to a file dialog. It is cancelled
        // here, so the test needs no file and the table must survive.
        if (r.command == "&Load file" || r.command == "Open scenery &file...")
            f.tk.expect_open(std::nullopt);
        f.trigger(r.command);
        if (r.command == "&New file") {
            EXPECT_FALSE(f.s.dirty);
            EXPECT_TRUE(f.cell(1, 6).isEmpty());
        } else if (r.command == "E&xit") {
            EXPECT_FALSE(f.window->isVisible());
        } else {
            EXPECT_EQ(f.cell(1, 6), "Lakeside Field");  // a cancelled load leaves the table
        }
    }
}

// Runs New twice with the answer Save. The first save is cancelled in its dialog and must stop
// New; the second succeeds and must let New clear the table. The work stays dirty in between,
// which is why the question comes again.
TEST(FileCommands, SaveInTheUnsavedWorkQuestionSavesFirstAndGoesOnOnlyWhenSaved)
{
    window_fixture f;
    f.start();
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    // With an existing scenery folder and an assembler that logs OK, the save raises no box of its
    // own, so the only boxes queued are the two questions.
    f.s.settings.scenery_folder = f.folder.path().string();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    f.s.dirty = true;
    // The save dialog is cancelled: nothing was saved, so New stops.
    f.tk.expect_box(unsaved, box_answer::save);
    f.tk.expect_save(std::nullopt);
    f.trigger("&New file");
    EXPECT_TRUE(f.s.dirty);
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    // Saved: New goes on, and the work is in the file.
    f.tk.expect_box(unsaved, box_answer::save);
    f.tk.expect_save(chosen(f.folder / "KEPT.ZEB"));
    f.trigger("&New file");
    EXPECT_FALSE(f.s.dirty);
    EXPECT_TRUE(f.cell(1, 6).isEmpty());
    // The table is already empty here, so the airport's bytes in the file prove that the save ran
    // before New cleared the table.
    EXPECT_EQ(test::file_bytes(f.folder / "KEPT.ZEB"), test::example_project_bytes());
}

// All three commands run on an untouched window. The load is cancelled, so it leaves nothing
// unsaved behind, and Exit closes the window without a box.
TEST(FileCommands, NoQuestionWithoutUnsavedWork)
{
    window_fixture f;
    f.start();
    f.trigger("&New file");
    f.tk.expect_open(std::nullopt);
    f.trigger("&Load file");
    f.trigger("E&xit");
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(f.tk.boxes.empty());
}

// Closing through the window itself, not the Exit command, must go through the same question: No
// keeps the window open and Yes lets it close.
TEST(FileCommands, CloseBoxAsksFirst)
{
    window_fixture f;
    f.start();
    f.s.dirty = true;
    f.tk.expect_box(unsaved, box_answer::no);
    f.window->close();
    EXPECT_TRUE(f.window->isVisible());
    f.tk.expect_box(unsaved, box_answer::yes);
    f.window->close();
    EXPECT_FALSE(f.window->isVisible());
}

// Types one name per row into the save dialog. A refused name brings the dialog back, with a
// message or silently, and an accepted one is written under its upper-case form.
TEST(FileCommands, SaveFileNameRules)
{
    const QString length = "Invalid file name length. Maximum file lenght is 8 characters";
    const QString blank = "Invalid file name, the file name has at least one blank character";
    const QString dash = "Invalid file name, do not use any special characters as '-' or other in the file name";
    // An empty message with saved false means that the dialog comes back without a word. The field
    // written is looked at only in rows that are saved.
    struct row { std::string name; QString message; bool saved; std::string written; };
    // The length rule counts the part before the ending: ABCDEFGH has 8 characters and passes,
    // abcdefghi has 9 and does not. The ending is judged before the blanks, so "MYAPT. ZEB" is
    // turned back silently although it holds a blank, while "MY.A B.ZEB" ends properly and gets
    // the blank message. An underscore is allowed where a dash is not.
    const row rows[] = {
        {"ABCDEFGH.ZEB", "", true, "ABCDEFGH.ZEB"},
        {"abcdefghi.zeb", length, false, ""},
        {"MY APT.ZEB", blank, false, ""},
        {"MYAPT. ZEB", "", false, ""},  // ends in " ZEB": back silently
        {"MY.A B.ZEB", blank, false, ""},
        {"MY-APT.ZEB", dash, false, ""},
        {"my_apt.zeb", "", true, "MY_APT.ZEB"},
        {"MYAPT", "", false, ""},
        {"MYAPT.TXT", "", false, ""},
        {"*.ZEB", "", false, ""},
    };
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        f.stand_in_assembler(test::log_writer("Compilation status: OK"));
        f.s.settings.scenery_folder = f.folder.path().string();
        f.tk.expect_save(chosen(f.folder / r.name));
        if (!r.message.isEmpty())
            f.tk.expect_box(r.message);
        // A refused name opens the save dialog a second time. Cancelling that one is what lets the
        // command end.
        if (!r.saved)
            f.tk.expect_save(std::nullopt);
        f.trigger("&Save file");
        // Taken after the command has ended, when no further dialog can be added to the list and
        // move the element this refers to. The front entry is the dialog as first shown, before
        // any name was refused.
        const file_dialog_setup& setup = f.tk.save_dialogs.front();
        EXPECT_EQ(setup.title, "Save airport file");
        EXPECT_EQ(setup.proposed_name, "*.ZEB");
        EXPECT_EQ(setup.default_suffix, "ZEB");
        EXPECT_TRUE(setup.overwrite_prompt);
        EXPECT_EQ(setup.folder.toStdString(), f.folder.path().string());
        // An accepted name needs one dialog; a refused one needs two, the second being the
        // cancelled one.
        EXPECT_EQ(f.tk.save_dialogs.size(), r.saved ? 1U : 2U) << r.name;
        if (r.saved) {
            EXPECT_TRUE(fs::exists(f.folder / r.written)) << r.name;
        }
    }
}

// A started window with one airport to save, the stand-in assembler, and
// an old file `name` in the folder it saves to.
void start_beside_an_old_file(window_fixture& f, const std::string& name)
{
    // The table is filled but dirty is left alone, and the window is still untitled, so the next
    // "&Save file" asks for a name.
    f.start();
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    f.s.settings.scenery_folder = f.folder.path().string();
    f.folder.write(name, "old");
    test::put_example_airport(f.s.table, 1);
}

#ifdef _WIN32
// The names in a folder that are one name but for case.
std::vector<std::string> spellings_of(const fs::path& folder, const std::string& name)
{
    // Reads the names as the folder stores them. Asking whether a file exists would not do on
    // Windows, where either spelling finds the same file and the stored case stays hidden.
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (QString::fromStdString(entry.path().filename().string()).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}
#endif

// The dialog chooses exactly the spelling that is on disk, while the project's title would be
// MYAPT.ZEB. The content must land in the old file, with no second file beside it.
TEST(FileCommands, SaveReplacesAFileThatDiffersOnlyInCase)
{
    window_fixture f;
    start_beside_an_old_file(f, "myapt.zeb");
    f.tk.expect_save(chosen(f.folder / "myapt.zeb"));
    f.trigger("&Save file");
    EXPECT_EQ(test::file_bytes(f.folder / "myapt.zeb"), test::example_project_bytes());
#ifdef _WIN32
    // Both spellings name the one file, which the save replaced.
    EXPECT_EQ(spellings_of(f.folder.path(), "MYAPT.ZEB").size(), 1u);
    EXPECT_TRUE(f.tk.boxes.empty());
#else
    // In a folder that tells case apart, writing under the upper-case title would have left two
    // files: the old one untouched and a new MYAPT.ZEB.
    EXPECT_FALSE(fs::exists(f.folder / "MYAPT.ZEB"));
#endif
}

#ifdef _WIN32
// Where case does not tell names apart, the name chosen in another case is
// the file already there: the dialog asked about it, so nothing more is
// asked, and it is replaced under the project's upper-case title.
TEST(FileCommands, ACaseVariantIsTheFileItselfAndIsReplacedWithoutAnotherQuestion)
{
    window_fixture f;
    start_beside_an_old_file(f, "MYAPT.ZEB");
    f.tk.expect_save(chosen(f.folder / "MyApt.zeb"));
    f.trigger("&Save file");
    EXPECT_TRUE(f.tk.boxes.empty());
    EXPECT_EQ(test::file_bytes(f.folder / "MYAPT.ZEB"), test::example_project_bytes());
    // The comparison is by exact spelling: one file is left, and it is stored as MYAPT.ZEB, not as
    // the MyApt.zeb that was typed.
    EXPECT_EQ(spellings_of(f.folder.path(), "MYAPT.ZEB"), std::vector<std::string>{"MYAPT.ZEB"});
}
#else
// Chosen is MyApt.zeb and on disk is MYAPT.ZEB, two different names to this file system. The
// dialog's own overwrite prompt cannot know of the clash, so the program has to ask. No must leave
// the old file alone, Yes must replace it.
TEST(FileCommands, AsksBeforeReplacingACaseVariant)
{
    for (const box_answer answer : {box_answer::no, box_answer::yes}) {
        window_fixture f;
        start_beside_an_old_file(f, "MYAPT.ZEB");
        f.tk.expect_save(chosen(f.folder / "MyApt.zeb"));  // the dialog saw no file of that exact name
        f.tk.expect_box("MYAPT.ZEB already exists.\r\nDo you want to replace it?", answer);
        // Answering No leads back to the save dialog, not out of the command, so that dialog needs
        // an answer as well.
        if (answer == box_answer::no)
            f.tk.expect_save(std::nullopt);
        f.trigger("&Save file");
        EXPECT_EQ(f.tk.boxes.front().caption, "Save airport file");
        EXPECT_EQ(f.tk.boxes.front().buttons, box_buttons::yes_no);
        EXPECT_EQ(f.tk.boxes.front().icon, message_icon::question);
        // One line covers both passes: the file still reads "old" exactly when the answer was No.
        EXPECT_EQ(test::file_bytes(f.folder / "MYAPT.ZEB") == "old", answer == box_answer::no);
        EXPECT_FALSE(fs::exists(f.folder / "MyApt.zeb"));
    }
}
#endif

// Where the folder tells case apart, the file already there of the same
// name in another case is the one written (and asked about when the
// dialog chose another spelling); where it does not, as on Windows, every
// spelling is the title's own file, which the dialog already asked about.
TEST(FileCommands, TheCaseVariantOfASaveFollowsTheFoldersCaseRule)
{
    // Calls save_target_for directly and passes the case rule in as an argument, so both rules are
    // tried on whatever system runs the test. The folder's only file is myapt.zeb.
    test::temp_folder folder;
    folder.write("myapt.zeb", "old");
    // The folder with the system's separator after it.
    const QString in = QString::fromStdString((folder.path() / "").string());
    struct target_case {
        const char* chosen;
        bool differ_by_case;
        const char* written;
        bool ask;
    };
    // With case told apart, MyApt.zeb has the title MYAPT.ZEB, but the folder holds myapt.zeb:
    // that file is written, and asked about because the spelling chosen was another. OTHER.zeb
    // meets no variant and becomes OTHER.ZEB without a question. The first row spells out its type
    // because the list's element type is deduced from it; the plain braces after it could not
    // supply one.
    for (const target_case c : {target_case{"myapt.zeb", true, "myapt.zeb", false},
                                {"MyApt.zeb", true, "myapt.zeb", true},
                                {"OTHER.zeb", true, "OTHER.ZEB", false},
                                {"myapt.zeb", false, "MYAPT.ZEB", false},
                                {"MyApt.zeb", false, "MYAPT.ZEB", false}}) {
        const save_target target = save_target_for(in + c.chosen, QString(c.chosen).toUpper(), c.differ_by_case);
        EXPECT_EQ(target.path, in + c.written) << c.chosen << " " << c.differ_by_case;
        EXPECT_EQ(target.ask, c.ask) << c.chosen << " " << c.differ_by_case;
    }
}

// A save has two halves, the project file and the build. Without a usable scenery folder, be it
// empty, blank or absent from the disk, the first half must still be complete and the second must
// not begin.
TEST(FileCommands, SaveWithoutASceneryFolderKeepsTheProjectAndBuildsNothing)
{
    struct row { std::string folder; QString message; };
    const row rows[] = {
        {"", "No scenery folder is set. Choose one in Program Setup; the project file was saved."},
        {" ", "No scenery folder is set. Choose one in Program Setup; the project file was saved."},
        {"/nonexistent/Scenery", "The scenery folder /nonexistent/Scenery does not exist. Choose one in Program Setup; the project file was saved."},
    };
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        // The script leaves ran.txt in its own folder before it writes the log, so a run of the
        // assembler can be noticed even if the rest of the save hides it.
        f.stand_in_assembler("echo ran > \"$(dirname \"$0\")/ran.txt\"\n" + test::log_writer("Compilation status: OK"));
        f.s.settings.scenery_folder = r.folder;
        test::put_example_airport(f.s.table, 1);
        // Accepted before the project has a file, the waiver exists only in memory. The save that
        // gives the project its name must also write it beside the project, or it would be lost.
        f.s.waivers.push_back(waiver_of(f.s.table, finding(severity::note, 1, 0, "no-icao", ""), "on purpose"));  // while untitled
        f.s.dirty = true;
        f.tk.expect_save(chosen(f.folder / "MYAPT.ZEB"));
        f.tk.expect_box(r.message);
        f.trigger("&Save file");
        EXPECT_EQ(f.tk.boxes.size(), 1U);
        EXPECT_EQ(f.tk.boxes.back().icon, message_icon::exclamation);
        EXPECT_EQ(test::file_bytes(f.folder / "MYAPT.ZEB"), test::example_project_bytes());
        EXPECT_FALSE(fs::exists(f.folder / "ran.txt")) << "the assembler ran";
        // Joining an empty folder, a separator and the title would give this path at the root of
        // the disk.
        EXPECT_FALSE(fs::exists("/MYAPT.bgl"));
        EXPECT_FALSE(fs::exists(f.folder / "temp.&&&"));
        // The project file was written: the work is saved, with its name
        // and its accepted findings beside it.
        EXPECT_FALSE(f.s.dirty);
        EXPECT_EQ(read_waiver_file(f.folder / "MYAPT.ZEB", f.s.table).waivers, f.s.waivers);
        // Qt keeps the [*] placeholder in the title text and shows a mark there only while the
        // window is modified. That is why the text and isWindowModified are checked separately.
        EXPECT_EQ(f.window->windowTitle(), QString("MYAPT.ZEB[*] \u2013 Zebrune v1.0"));
        EXPECT_FALSE(f.window->isWindowModified());
    }
}

// Pairs what the assembler does with the boxes that follow. In every row the work ends up clean,
// since a failed build does not undo the project file that was saved.
TEST(FileCommands, SaveOutcomes)
{
    struct row { std::string script; std::vector<QString> boxes; bool dirty_after; };
    // The first two rows write the status line in different cases, and both are understood. The
    // third script exits normally but writes no log, which counts as a failure with error 53. The
    // last row installs no script, so there is nothing to start and two boxes follow.
    const std::vector<row> rows = {
        {test::log_writer("Compilation Status: OK"), {}, false},
        {test::log_writer("compilation status: failed"), {"Scasm compilation failed"}, false},
        {"exit 0\n", {"Scasm compilation failed - error  53\r\nThe assembler wrote no log."}, false},
        {"", {"", "Scasm compilation failed"}, false},  // no assembler: it cannot start, the project is saved
    };
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        if (!r.script.empty())
            f.stand_in_assembler(r.script);
        f.s.settings.scenery_folder = f.folder.path().string();
        test::put_example_airport(f.s.table, 1);
        test::put_example_airport(f.s.table, 2);
        // Both slots were filled with the same example airport. An emptied runway and another ICAO
        // ID keep the second from counting as a duplicate, which would add a question about the
        // findings.
        f.s.table.airport(2).runway(1) = runway_entry{};
        f.s.table.airport(2).icao_id = "ZZQB";  // no check error, so no question after the save
        f.s.dirty = true;
        for (const QString& text : r.boxes)
            f.tk.expect_box(text);
        f.tk.expect_save(chosen(f.folder / "MYAPT.ZEB"));
        f.trigger("&Save file");
        EXPECT_EQ(f.s.dirty, r.dirty_after) << r.script;
        // Zero means that each entry into the busy state was matched by a leave, also on the paths
        // where the build failed or never started.
        EXPECT_EQ(f.tk.busy_depth, 0);
        EXPECT_FALSE(fs::exists(f.folder / "temp.&&&"));
        const bool started = !r.script.empty();
        // The group appears only when the assembler could be started. A run that started and then
        // failed still shows it.
        EXPECT_EQ(f.find<QGroupBox>("ww")->isVisible(), started) << r.script;
        if (!started) {
            // Stops the test here if a box is missing, because the lines below index both entries.
            ASSERT_EQ(f.tk.boxes.size(), 2U);
            EXPECT_TRUE(f.tk.boxes[0].text.startsWith("Shelled process general error : "));
            // The system's message takes up a fixed 255 characters after the prefix, so the length
            // can be checked although the wording differs between systems.
            EXPECT_EQ(f.tk.boxes[0].text.size(), QString("Shelled process general error : ").size() + 255);
            EXPECT_EQ(f.tk.boxes[0].caption, "Olta");
            EXPECT_EQ(f.tk.boxes[0].icon, message_icon::information);
            EXPECT_EQ(f.tk.boxes[1].caption, "Zebrune v1.0");
        }
    }
}

// The question comes after the file is written, so either answer leaves the project saved; Yes
// merely opens the check window. The two equal airports also give a warning, but the question
// counts errors only.
TEST(FileCommands, ChecksAreOfferedAfterASaveWithErrors)
{
    for (const box_answer answer : {box_answer::no, box_answer::yes}) {
        window_fixture f;
        f.start();
        f.stand_in_assembler(test::log_writer("Compilation status: OK"));
        f.s.settings.scenery_folder = f.folder.path().string();
        test::put_example_airport(f.s.table, 1);
        test::put_example_airport(f.s.table, 2);  // the same ICAO ID: an error
        f.s.dirty = true;
        f.tk.expect_save(chosen(f.folder / "MYAPT.ZEB"));
        f.tk.expect_box("The project was saved, but the checks found 1 error.\r\nDo you want to see the findings?",
                        answer);
        // Only Yes opens a window. Its handler has to close it again, since the command does not
        // return while a modal window is open.
        if (answer == box_answer::yes)
            f.tk.expect_modal([](QDialog& d) {
                EXPECT_EQ(d.objectName(), "check");
                d.reject();
            });
        f.trigger("&Save file");
        EXPECT_FALSE(f.s.dirty);  // saved all the same
        EXPECT_TRUE(fs::exists(f.folder / "MYAPT.ZEB"));
    }
}

// The rows of the check window: "note A03 no-icao".
std::vector<std::string> check_rows(QDialog& d)
{
    // Joins the columns for the kind, the airport and the rule. The setup location (column 2) and
    // the message (column 4) are left out, so tests that care about those read the list
    // themselves.
    std::vector<std::string> rows;
    auto* list = in<QTreeWidget>(d, "check_list");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back((item->text(0) + " " + item->text(1) + " " + item->text(3)).toStdString());
    }
    return rows;
}

// Follows one warning through its whole life: accepted with a reason, written to the waiver file,
// left out of the plan's count, read back by a load, and finally withdrawn.
TEST(FileCommands, AFindingAcceptedWithAReasonIsKeptBesideTheProjectAndNoLongerCounted)
{
    window_fixture f;
    f.start();
    airport_table table;
    test::put_example_airport(table, 1);
    test::put_example_airport(table, 2);  // the same airport twice: duplicate-icao and duplicate-airport
    // Written and loaded through the program, not put into f.s.table, so that the window has a
    // project file on disk and starts clean. An acceptance needs that file's name to know where to
    // store itself.
    write_project_file(table, f.folder / "MYAPT.ZEB");
    f.tk.expect_open(chosen(f.folder / "MYAPT.ZEB"));
    f.trigger("&Load file");
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = in<QTreeWidget>(d, "check_list");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(in<QLabel>(d, "check_summary")->text(),
                  "1 error, 1 warning, 0 notes. Press Enter or double-click on a finding to open its airport and field.");
        list->setCurrentItem(list->topLevelItem(1));  // the warning
        // Queued from inside the outer handler because the reason dialog opens while the click on
        // check_accept is still being handled.
        f.tk.expect_modal([&](QDialog& ask) {
            EXPECT_EQ(ask.objectName(), "accept_finding");
            type_into(ask, "accept_reason", "two sides of one field");
            click_in(ask, "accept_ok");
        });
        click_in(d, "check_accept");
        EXPECT_EQ(in<QLabel>(d, "check_summary")->text(),
                  "1 error, 0 warnings, 0 notes. Press Enter or double-click on a finding to open its airport and field. 1 accepted.");
        // Accepting marks the finding but keeps it in the list, so there are still two rows. The
        // item is fetched again by its row and not kept from before the click.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "accepted");
        EXPECT_TRUE(list->topLevelItem(1)->text(4).endsWith("(accepted: two sides of one field)"));
        // The accepted finding is greyed and cannot be accepted again.
        EXPECT_NE(list->topLevelItem(1)->foreground(4), list->topLevelItem(0)->foreground(4));
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_FALSE(in<QPushButton>(d, "check_accept")->isEnabled());
        d.reject();
    });
    f.trigger("&Check project");
    // A line holds the rule, the slot with the airport's ICAO ID and description as its key, the
    // setup location and the reason. R-- stands where the finding belongs to the airport itself
    // and not to a runway. The key is what lets the waiver find its airport after the slots have
    // moved.
    EXPECT_EQ(test::file_bytes(f.folder / "MYAPT.zebchecks"),
              "duplicate-airport A02=\"ZZQA\",\"Lakeside Field\" R-- two sides of one field\r\n");
    // Kept beside the saved project at once, which stays saved; Undo takes it back.
    EXPECT_FALSE(f.s.dirty);
    EXPECT_EQ(f.find<QAction>("&Undo")->text(), "Undo Accept duplicate-airport of airport 02 ZZQA");
    EXPECT_EQ(f.window->statusBar()->currentMessage(), "Accept duplicate-airport of airport 02 ZZQA");

    // The plan of the second airport counts the error only.
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(in<QLabel>(d, "plan_findings")->text(), "1 error, 0 warnings");
        d.reject();
    });
    f.click_row(2);
    // Loaded again, the project brings its accepted findings.
    f.tk.expect_open(chosen(f.folder / "MYAPT.ZEB"));
    f.trigger("&Load file");
    ASSERT_EQ(f.s.waivers.size(), 1U);
    EXPECT_EQ(f.s.waivers[0].reason, "two sides of one field");

    // Withdrawn, the finding is open again, the file beside the project
    // follows, and the project stays saved; it is one step of the history.
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = in<QTreeWidget>(d, "check_list");
        // When the window opens, the current row is the first one, the error that nobody accepted,
        // so there is nothing to withdraw until the second row is chosen.
        EXPECT_FALSE(in<QPushButton>(d, "check_withdraw")->isEnabled());  // on the open error
        list->setCurrentItem(list->topLevelItem(1));
        click_in(d, "check_withdraw");
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"error A02 duplicate-icao", "warning A02 duplicate-airport"}));
        d.reject();
    });
    f.trigger("&Check project");
    EXPECT_EQ(f.window->statusBar()->currentMessage(),
              "Withdraw the acceptance of duplicate-airport of airport 02 ZZQA");
    EXPECT_FALSE(f.s.dirty);
    EXPECT_TRUE(f.s.waivers.empty());
    // Withdrawing the last waiver may either remove the file or leave it without the line; both
    // pass. The existence test comes first so that a missing file is never read.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "MYAPT.zebchecks")
                 && test::file_bytes(f.folder / "MYAPT.zebchecks").find("duplicate-airport") != std::string::npos);
    EXPECT_EQ(f.find<QAction>("&Undo")->text(), "Undo Withdraw the acceptance of duplicate-airport of airport 02 ZZQA");
}

// Four airports a degree apart; Third and Fourth have no ICAO ID, which
// gives each a note.
airport_table four_airports()
{
    // Slot 3, for example, becomes "Third" at N43d21m10.0000 without an ICAO ID. The runway's
    // latitude moves by the same degrees, so it stays beside its airport, and the distance between
    // the airports keeps them from being taken for duplicates.
    airport_table table;
    const char* names[] = {"First", "Second", "Third", "Fourth"};
    for (int slot = 1; slot <= 4; ++slot) {
        test::put_example_airport(table, slot);
        airport_entry& a = table.airport(slot);
        a.description = names[slot - 1];
        a.icao_id = slot <= 2 ? "ZZQ" + std::to_string(slot) : "";
        const std::string degrees = std::to_string(40 + slot);
        a.latitude = "N" + degrees + "d21m10.0000";
        a.runway(1).latitude = "N" + degrees + "d21m05.2000";
    }
    return table;
}

// Erasing slot 2 moves Third from A03 to A02 and Fourth from A04 to A03. The waiver was given for
// A03, so one that stuck to the slot number would now silence Fourth's note instead of Third's.
TEST(FileCommands, AnAcceptedFindingFollowsItsAirportWhenAnotherIsErasedAndSaved)
{
    window_fixture f;
    f.start();
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    f.s.settings.scenery_folder = f.folder.path().string();
    write_project_file(four_airports(), f.folder / "W4.ZEB");
    // A waiver file of the older form, without keys.
    f.folder.write("W4.zebchecks", "no-icao A03 R-- Third has no code on purpose\r\n");
    f.tk.expect_open(chosen(f.folder / "W4.ZEB"));
    f.trigger("&Load file");

    // This choice has to come before the click on the row. After it the row asks about erasing,
    // whereas a plain click on a row opens a window.
    f.click("rm(2)");
    f.tk.expect_box("Do you want to erase sequence  2", box_answer::yes);
    f.click_row(2);
    // The project was loaded under a name, so this save goes straight to W4.ZEB and no save dialog
    // is queued.
    f.trigger("&Save file");
    EXPECT_FALSE(f.s.dirty);
    // Third is A02 now, and so is its waiver, keyed.
    EXPECT_EQ(test::file_bytes(f.folder / "W4.zebchecks"), "no-icao A02=\"\",\"Third\" R-- Third has no code on purpose\r\n");
    f.tk.expect_modal([&](QDialog& d) {
        // Accepted findings are listed after the open ones whatever their slot, which is why A03
        // stands before A02.
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"note A03 no-icao", "accepted A02 no-icao"}));
        d.reject();
    });
    f.trigger("&Check project");

    // Undo brings Second back, and the waiver to A03 with Third.
    f.trigger("&Undo");
    // The waivers are part of what Undo restores, so the slot number in memory goes back together
    // with the table, even though a save lies in between.
    ASSERT_EQ(f.s.waivers.size(), 1U);
    EXPECT_EQ(f.s.waivers[0].airport, 3);
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"note A04 no-icao", "accepted A03 no-icao"}));
        d.reject();
    });
    f.trigger("&Check project");
}

// Enter on a finding (as a double click) opens its airport, and its runway,
// with the cursor in the field the finding is about; Escape only closes.
TEST(FileCommands, EnterOnAFindingOpensItsFieldAndEscapeClosesTheList)
{
    // The airport gets two findings on purpose, one of its own and one of its runway, so that both
    // depths of opening can be tried from the same list.
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.s.table.airport(1).icao_id = "";                   // no-icao, a note of the airport
    f.s.table.airport(1).runway(1).runway_number = 23;  // heading-number, a finding of R01
    f.window->show_data();
    // Finds a row by its rule, so the test does not depend on the order of the findings. The cast
    // on the last return is needed because both returns of a lambda must have the same type.
    const auto row_of = [](QTreeWidget* list, const QString& rule) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == rule)
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // Only queues the handler; the key is pressed later, when the check window is open. By then
    // the temporary QString passed in is gone, so the rule is captured by copy while everything
    // else is captured by reference.
    const auto enter_on = [&](const QString& rule) {
        f.tk.expect_modal([&, rule](QDialog& d) {
            auto* list = in<QTreeWidget>(d, "check_list");
            QTreeWidgetItem* item = row_of(list, rule);
            ASSERT_NE(item, nullptr) << rule.toStdString();
            list->setFocus();
            list->setCurrentItem(item);
            QTest::keyClick(list, Qt::Key_Return);
        });
    };
    // Filled in inside the handlers and compared after the trigger, when the dialogs have been
    // closed. focusWidget on a window names the child that would have the cursor, so the result
    // does not depend on which window the desktop has made active.
    QString focused;
    enter_on("no-icao");
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "airport");
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        click_in(d, "SSCommand2(1)");
    });
    f.trigger("&Check project");
    EXPECT_EQ(focused, "Text1(6)");  // the ICAO ID

    enter_on("heading-number");
    f.tk.expect_modal([&](QDialog& d) {
        f.tk.expect_modal([&](QDialog& runway) {
            EXPECT_EQ(runway.objectName(), "runway");
            focused = runway.focusWidget() ? runway.focusWidget()->objectName() : QString();
            click_in(runway, "ok2(1)");
        });
        // The runway editor is opened by a queued event. Without this call the handler would close
        // the airport editor before that event had its turn, and the runway handler would never
        // run.
        QCoreApplication::processEvents();  // the runway editor opens over the airport editor
        click_in(d, "SSCommand2(1)");
    });
    f.trigger("&Check project");
    EXPECT_EQ(focused, "dat(3)");  // the runway number

    // Escape closes the list and opens nothing: no other window is expected.
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = in<QTreeWidget>(d, "check_list");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Escape);
        // The key alone must have closed the list, so this handler does not call reject as the
        // others do.
        EXPECT_FALSE(d.isVisible());
    });
    f.trigger("&Check project");
    f.tk.verify_all_shown();
}

// One good line, one with a slot beyond A75 and one with a lower-case setup location. The good
// line must still count, and each bad one must be named by its number and the word that was
// refused.
TEST(FileCommands, TheCheckWindowNamesTheLinesOfTheWaiverFileThatCannotBeRead)
{
    window_fixture f;
    f.start();
    write_project_file(four_airports(), f.folder / "W4.ZEB");
    f.folder.write("W4.zebchecks", "no-icao A03 R-- on purpose\r\nfoo A99 R01 x\r\nno-icao A04 r-- lower case\r\n");
    f.tk.expect_open(chosen(f.folder / "W4.ZEB"));
    f.trigger("&Load file");
    f.tk.expect_modal([&](QDialog& d) {
        // A04 stays an open note because the line meant to accept it could not be read. The
        // unreadable rows have no airport and no rule, so check_rows leaves two blanks at their
        // end.
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"note A04 no-icao", "accepted A03 no-icao", "unreadable  ",
                                                           "unreadable  "}));
        auto* list = in<QTreeWidget>(d, "check_list");
        EXPECT_EQ(list->topLevelItem(2)->text(4), "W4.zebchecks line 2 cannot be read: \"A99\" is no airport slot (A01 to A75)");
        EXPECT_EQ(list->topLevelItem(3)->text(4), "W4.zebchecks line 3 cannot be read: \"r--\" is no setup location (R01 to "
                                                  "R14, or R-- for the airport's own finding)");
        EXPECT_TRUE(in<QLabel>(d, "check_summary")->text().endsWith("The waiver file has lines that cannot be read."));
        d.reject();
    });
    f.trigger("&Check project");
}

// No format is chosen anywhere but in the file name's ending: .kml gives KML, and .shp, which is
// not among the formats, is refused before a file is created.
TEST(FileCommands, ExportWritesTheFormatItsNameAsksFor)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    f.tk.expect_save(chosen(f.folder / "OUT.kml"));
    f.trigger("&Export...");
    const std::string kml = test::file_bytes(f.folder / "OUT.kml");
    // A result of 0 from a search that may begin no later than position 0 means that the text
    // starts with this declaration.
    EXPECT_EQ(kml.rfind("<?xml", 0), 0U);
    EXPECT_NE(kml.find("<name>A01 ZZQA Lakeside Field</name>"), std::string::npos);
    EXPECT_EQ(f.window->statusBar()->currentMessage(), "Exported OUT.kml: 1 airport, 1 setup location");
    EXPECT_FALSE(f.s.dirty);  // an export is no save
    // A name of no format says which ones there are and writes nothing.
    f.tk.expect_save(chosen(f.folder / "OUT.shp"));
    f.tk.expect_box("Zebrune exports GeoJSON, KML and CSV: choose a name ending in .geojson, .kml or .csv.");
    f.trigger("&Export...");
    EXPECT_FALSE(fs::exists(f.folder / "OUT.shp"));
}

// Opening a scenery file replaces the whole table, yet one Undo must take it back and one Redo
// bring it again.
TEST(FileCommands, ASceneryFileOpensAsANewProjectInOneUndoableStep)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.s.table.airport(1).description = "Unsaved Field";
    f.s.dirty = true;
    // The unsaved-work question first.
    f.tk.expect_box("Work has not been saved\r\nDo you want to continue?", box_answer::yes);
    f.tk.expect_open(chosen(test::fixture("support/golden/example.bgl")));
    f.trigger("Open scenery &file...");
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    EXPECT_EQ(f.s.table.airport(1).elevation, 61);  // metres, as the file keeps it
    // The scenery file does not lend its name to the project. The result is untitled and dirty,
    // since its airports are not yet in any project file.
    EXPECT_EQ(f.window->windowTitle(), QString("Untitled[*] \u2013 Zebrune v1.0"));
    EXPECT_TRUE(f.s.dirty);
    EXPECT_EQ(f.window->statusBar()->currentMessage(), "Opened example.bgl: 1 airport, 1 setup location");
    f.trigger("&Undo");
    EXPECT_FALSE(f.s.table.airport(1).used());
    // A file of another kind says so and changes nothing.
    f.trigger("&Redo");
    // A project file under a .bgl name: the ending gets it past the dialog, so the refusal has to
    // come from the content.
    write_project_file(f.s.table, f.folder / "NOT.bgl");
    f.tk.expect_box("Work has not been saved\r\nDo you want to continue?", box_answer::yes);
    f.tk.expect_open(chosen(f.folder / "NOT.bgl"));
    f.tk.expect_box("This is no airport directory file: no extended header: this is not an airport directory BGL file");
    // Copied after Redo and just before the command, so the comparison covers only what the
    // refused file might have changed.
    const airport_table before = f.s.table;
    f.trigger("Open scenery &file...");
    EXPECT_EQ(f.s.table, before);
}

// Checks how losses are reported: the box gives their number, the details give a line for each,
// and the airport that could be read is still loaded.
TEST(FileCommands, WhatASceneryFileLeftOutIsListedInTheBoxsDetails)
{
    window_fixture f;
    f.start();
    // Three containers without a position beside one airport.
    std::string source = "Header( 1 N47 N46 W72 W73 )\nContainer( 1 1 )\nAPLocation( N46:21:10 W072:40:45 61 )\nEndC\n";
    for (int c = 2; c <= 4; ++c)
        source += "Container( 1 " + std::to_string(c) + " )\nEndC\n";
    // The scenery file is made here from source text with the program's own parser and writer, so
    // what it lacks can be read in the test itself.
    const scasm::assembly a = scasm::parse_source(source);
    ASSERT_TRUE(a.ok());
    const fs::path bgl = f.folder.write("SOME.bgl", scasm::bgl_bytes(a.model));
    f.tk.expect_open(chosen(bgl));
    f.tk.expect_box("Opened SOME.bgl. What the table cannot hold was left out (3 lines: Show Details).");
    f.trigger("Open scenery &file...");
    // One line per container that was left out, joined by line breaks with none after the last.
    // The box's count of 3 is the number of these lines.
    EXPECT_EQ(f.tk.boxes.back().listed, "- container 2 (no APLocation: an airport without a position)\n"
                                        "- container 3 (no APLocation: an airport without a position)\n"
                                        "- container 4 (no APLocation: an airport without a position)");
    EXPECT_EQ(f.s.table.airports_in_use(), 1);
}

// Goes by mouse from a finding to its runway. Three modal windows open on top of one another, and
// their handlers are nested in the same order.
TEST(FileCommands, CheckProjectListsTheFindingsAndOpensTheRunway)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.s.table.airport(1).runway(1).heading = 200;  // runway 05 pointing 200 degrees
    f.window->show_data();
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>("check_list");
        ASSERT_NE(list, nullptr);
        QTreeWidgetItem* heading = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == "heading-number")
                heading = list->topLevelItem(i);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(0), "warning");
        EXPECT_EQ(heading->text(1), "A01");
        EXPECT_EQ(heading->text(2), "R01");
        // Only the start is compared, since the text goes on with a heading the program works out.
        // Runway 05 stands for 5 times 10, or 50 degrees, far from the 200 entered.
        EXPECT_TRUE(heading->text(4).startsWith("runway 05 stands for 50 degrees magnetic, its heading is "));
        // A double click opens the airport editor, then the runway editor on that runway.
        f.tk.expect_modal([&](QDialog& airport) {
            EXPECT_EQ(airport.objectName(), "airport");
            f.tk.expect_modal([&](QDialog& runway) {
                EXPECT_EQ(runway.objectName(), "runway");
                EXPECT_EQ(f.s.current_runway, 1);
                runway.reject();
            });
            QApplication::processEvents();  // the queued opening of the runway editor
            airport.reject();
        });
        // The row has to be scrolled into view first, as the click goes to a real position.
        // visualItemRect gives viewport coordinates, so the mouse events are sent to the viewport
        // and not to the list.
        list->scrollToItem(heading);
        const QRect place = list->visualItemRect(heading);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    });
    f.trigger("&Check project");
    // The order of the entries is the order of opening, which shows that the runway editor was
    // reached through the airport editor.
    EXPECT_EQ(f.tk.modal_windows, (std::vector<QString>{"check", "airport", "runway"}));
}

// The other file's airport shares only the ICAO ID with the project's and lies at N10 E010, so it
// is the ID that makes the finding and not the position.
TEST(FileCommands, TheCheckWindowNamesAProjectAirportThatAFileOfTheSceneryFolderHolds)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    // Trimmed because the ID goes both into the assembler source and into the expected message,
    // where padding blanks would show.
    const std::string icao(trim_blanks(f.s.table.airport(1).icao_id.str()));
    const scasm::assembly other = scasm::parse_source(
        "Header( 1 N50 N40 W70 W75 )\nContainer( 1 1 )\nAPLocation( N10:00:00 E010:00:00 5 )\nICAO_ID( " + icao
        + " )\nEndC\n");
    ASSERT_TRUE(other.ok());
    fs::create_directories(f.folder / "Scenery");
    f.folder.write("Scenery/OTHER.bgl", scasm::bgl_bytes(other.model));
    f.s.settings.scenery_folder = (f.folder / "Scenery").string();
    f.window->show_data();
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>("check_list");
        ASSERT_NE(list, nullptr);
        // Collects just the rows of the one rule, so other findings about the example airport
        // cannot disturb the comparison.
        QStringList rules;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == "duplicate-in-folder")
                rules << list->topLevelItem(i)->text(1) + " " + list->topLevelItem(i)->text(4);
        EXPECT_EQ(rules, QStringList{QString::fromStdString("A01 ICAO ID " + icao + " is also in OTHER.bgl (container 1, "
                                                            + icao + "); which of them the simulator shows is not "
                                                                     "known")});
        d.reject();
    });
    f.trigger("&Check project");
}

// The chosen folder does not exist, so writing the project file fails and the save ends there with
// a single box. The work must stay dirty, and both the busy flag and the busy depth must be back
// at rest.
TEST(FileCommands, SaveFailureIsReported)
{
    window_fixture f;
    f.start();
    f.tk.expect_save(chosen(f.folder / "missing" / "MYAPT.ZEB"));
    f.tk.expect_box(test::error_box_text("Path not found",
                                   (f.folder / "missing" / "MYAPT.ZEB").string() + ": No such file or directory", 76));
    f.s.dirty = true;
    f.trigger("&Save file");
    EXPECT_TRUE(f.s.dirty);
    EXPECT_FALSE(f.s.busy);
    EXPECT_EQ(f.tk.busy_depth, 0);
}

// The title is kept in upper case, OTHER.ZEB, although the file on disk is other.zeb. The next
// save dialog must start in the folder the project came from and not in the fixture's own.
TEST(FileCommands, LoadFromAnotherFolderProposesItsNameNext)
{
    window_fixture f;
    f.start();
    test::temp_folder elsewhere;
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, elsewhere / "other.zeb");
    f.tk.expect_open(chosen(elsewhere / "other.zeb"));
    f.trigger("&Load file");
    EXPECT_EQ(f.s.last_file_title, "OTHER.ZEB");
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    EXPECT_FALSE(f.s.dirty);
    EXPECT_EQ(f.tk.open_dialogs.front().title, "Load airport file");
    f.tk.expect_save(std::nullopt);
    f.trigger("Save file &as...");
    EXPECT_EQ(f.tk.save_dialogs.front().proposed_name, "OTHER.ZEB");
    // In the project's own folder, where a save replaces what was loaded.
    EXPECT_EQ(f.tk.save_dialogs.front().folder.toStdString(), elsewhere.path().string());
}

// Three folders are in play: the scenery folder, the one loaded from and the one saved to. The
// dialogs must follow the project, so after the save as Q.ZEB the third folder is proposed for
// saving, exporting and loading alike.
TEST(FileCommands, TheFileDialogsStartInTheProjectsFolderAndProposeItsName)
{
    window_fixture f;
    f.start();
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    f.s.settings.scenery_folder = f.folder.path().string();
    test::temp_folder elsewhere;
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, elsewhere / "P.ZEB");
    f.tk.expect_open(chosen(elsewhere / "P.ZEB"));
    f.trigger("&Load file");

    // Save as Q.ZEB in a third folder: the next dialogs start there.
    test::temp_folder third;
    f.tk.expect_save(chosen(third / "Q.ZEB"));
    f.trigger("Save file &as...");
    ASSERT_TRUE(fs::exists(third / "Q.ZEB"));
    f.tk.expect_save(std::nullopt);
    f.trigger("&Export...");
    // The proposal is the project's name with its ending exchanged: Q.ZEB gives Q.geojson.
    EXPECT_EQ(f.tk.save_dialogs.back().proposed_name, "Q.geojson");
    EXPECT_EQ(f.tk.save_dialogs.back().folder.toStdString(), third.path().string());
    f.tk.expect_open(std::nullopt);
    f.trigger("&Load file");
    EXPECT_EQ(f.tk.open_dialogs.back().folder.toStdString(), third.path().string());

    // A new project has no name to offer, and starts where the last dialog chose.
    f.trigger("&New file");
    // The export and load dialogs in between were cancelled, so the third folder is still the last
    // one in which something was chosen. With the title gone, the proposal falls back to the bare
    // pattern.
    f.tk.expect_save(std::nullopt);
    f.trigger("&Save file");
    EXPECT_EQ(f.tk.save_dialogs.back().proposed_name, "*.ZEB");
    EXPECT_EQ(f.tk.save_dialogs.back().folder.toStdString(), third.path().string());
}

// A load has to read the whole file before it touches anything. Here one file fails at its second
// line and another does not exist, and both must leave the table as it was.
TEST(FileCommands, LoadRules)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    f.s.dirty = true;
    f.s.last_file_title = "MINE.ZEB";
    const airport_table before = f.s.table;
    f.folder.write("BAD.ZEB", "A001First\r\nA401abc\r\nA002Second\r\n");
    f.tk.expect_box("Work has not been saved\r\nDo you want to continue?", box_answer::yes);
    // There is no x.txt in the folder either, yet no "File not found" is expected: the name is
    // turned away by its ending before anyone looks for the file.
    f.tk.expect_open(chosen(f.folder / "x.txt"));  // not a project file: the dialog comes back
    f.tk.expect_open(chosen(f.folder / "BAD.ZEB"));
    f.tk.expect_box(test::error_box_text("Type mismatch", "BAD.ZEB line 2: A401abc", 13));
    f.trigger("&Load file");
    // All or nothing: the table, the list, the unsaved work and the name stay.
    EXPECT_EQ(f.s.table, before);
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    EXPECT_TRUE(f.s.dirty);
    EXPECT_EQ(f.s.last_file_title, "MINE.ZEB");
    EXPECT_FALSE(f.s.busy);
    EXPECT_EQ(f.tk.busy_depth, 0);

    // The failed load left the work dirty, so the next attempt has to ask again.
    f.tk.expect_box("Work has not been saved\r\nDo you want to continue?", box_answer::yes);
    f.tk.expect_open(chosen(f.folder / "NONE.ZEB"));
    f.tk.expect_box(test::error_box_text("File not found", (f.folder / "NONE.ZEB").string() + ": No such file or directory", 53));
    f.trigger("&Load file");
    EXPECT_EQ(f.s.table, before);
}

// The one save here that runs the real assembler. The project and the scenery folder are kept
// apart, so it also shows that MYAPT.ZEB stays with the project while MYAPT.bgl goes to the
// scenery folder.
TEST(FileCommands, WholeSaveWithTheRealAssembler)
{
    window_fixture f;
    f.start();
    f.real_assembler();
    fs::create_directory(f.folder / "scenery");
    f.s.settings.scenery_folder = (f.folder / "scenery").string();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    f.s.dirty = true;
    f.tk.expect_save(chosen(f.folder / "myapt.zeb"));
    f.trigger("&Save file");
    EXPECT_TRUE(f.tk.boxes.empty());
    EXPECT_FALSE(f.s.dirty);
    EXPECT_TRUE(fs::exists(f.folder / "MYAPT.ZEB"));
    const std::string bgl = test::file_bytes(f.folder / "scenery" / "MYAPT.bgl");
    // The airport's name stands in the built file as plain text, which proves that the airport
    // went through the assembler and not just that some file was made.
    EXPECT_NE(bgl.find("Lakeside Field"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.folder / "scaerror.log"));
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Opens a project by its path, without a dialog. Failures must be reported just as they are for
// Load and must leave the project already loaded in place.
TEST(FileCommands, AProjectNamedOnTheCommandLineIsLoaded)
{
    window_fixture f;
    f.start();
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, f.folder / "start.zeb");
    f.window->open_project_argument(QString::fromStdString((f.folder / "start.zeb").string()));
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    EXPECT_EQ(f.s.last_file_title, "START.ZEB");

    f.tk.expect_box(test::error_box_text("File not found", (f.folder / "none.zeb").string() + ": No such file or directory", 53));
    f.window->open_project_argument(QString::fromStdString((f.folder / "none.zeb").string()));
    EXPECT_FALSE(f.s.busy);

#ifndef _WIN32  // FIFOs, which Windows has none of by name
    // A FIFO that no one writes is refused at once, and the project stays.
    const fs::path fifo = f.folder / "fifo.zeb";
    // Opening a FIFO for reading normally waits until somebody writes to it, so the window would
    // hang if the kind of file were not looked at first. Mode 0600 lets the owner read it, so the
    // refusal cannot come from missing permission.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    f.tk.expect_box(test::error_box_text("Path/File access error", fifo.string() + " is not a regular file", 75));
    f.window->open_project_argument(QString::fromStdString(fifo.string()));
    EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    EXPECT_EQ(f.s.last_file_title, "START.ZEB");
#endif
}

// While a save waits for the folder's lock it must keep the event loop turning, or the message
// would never be painted and the timer in this test would never fire.
TEST(FileCommands, ASaveThatWaitsForAnotherSaysSoInTheStatusBar)
{
    window_fixture f;
    f.start();
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    f.s.settings.scenery_folder = f.folder.path().string();
    test::put_example_airport(f.s.table, 1);
    f.s.table.airport(1).icao_id = "ZZQB";
    // Another save holds the work folder's lock until the window says that it waits.
    test::lock_held_elsewhere other(f.folder.path());
    QString seen;
    int busy_while_waiting = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Acts once only: it needs a message in the bar and the lock still held, and the release
        // makes the second condition false. Later messages therefore cannot overwrite the one
        // recorded.
        if (auto* bar = f.window->findChild<QStatusBar*>(); bar && !bar->currentMessage().isEmpty() && other.holds()) {
            seen = bar->currentMessage();
            busy_while_waiting = f.tk.busy_depth;
            other.release();
        }
    });
    // An interval of zero makes the timer fire whenever the event loop comes round, including the
    // turns it takes during the wait.
    watcher.start(0);
    f.tk.expect_save(chosen(f.folder / "WAIT.ZEB"));
    f.trigger("&Save file");
    watcher.stop();
    EXPECT_EQ(seen, QString::fromStdString("Waiting for another save in " + f.folder.path().string()) + QChar(0x2026));
    EXPECT_GT(busy_while_waiting, 0);
    EXPECT_TRUE(fs::exists(f.folder / "WAIT.bgl"));
    // Once the lock is free the same save runs to its end, and the waiting message gives way to
    // the result.
    EXPECT_EQ(f.window->findChild<QStatusBar*>()->currentMessage(),
              "Saved WAIT.ZEB and built WAIT.bgl: 1 airport, 1 setup location");
    EXPECT_TRUE(f.tk.boxes.empty());
}

// Raises the failure by hand, inside the delivery of an event, since a real shortage of memory
// could not be brought about reliably.
TEST(FileCommands, RunningOutOfMemoryInAnActionIsReportedAndTheWorkKept)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.s.dirty = true;
    const airport_table before = f.s.table;
    // Holds only because the test program creates its application object as a guarded_application;
    // the cast itself does not check that.
    auto* app = static_cast<guarded_application*>(QCoreApplication::instance());
    std::vector<QString> reported;
    app->on_failure([&reported](const QString& what) { reported.push_back(what); });
    // An action that runs out of memory while the toolkit hands it an event.
    struct hungry_action : QObject {
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw std::bad_alloc();
            return QObject::event(e);
        }
    } action;
    QEvent event(QEvent::User);
    // sendEvent delivers through the application object, which is where the exception must stop.
    // It comes back as false, and the text goes to the handler set with on_failure.
    EXPECT_FALSE(QCoreApplication::sendEvent(&action, &event));
    // The handler refers to the local vector and the application outlives this test, so it has to
    // be taken out again before the test ends.
    app->on_failure({});
    EXPECT_EQ(reported, std::vector<QString>{"There was not enough memory to finish that. Nothing more was changed; your "
                                             "unsaved work is kept."});
    EXPECT_EQ(f.s.table, before);
    EXPECT_TRUE(f.s.dirty);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Plants three faults, fixes two of them in one visit to the check window, and then undoes them
// one at a time. The local table keeps the faulty state to compare with at the end.
TEST(FileCommands, TheCheckWindowFixesAFindingAsOneStepThatUndoTakesBack)
{
    window_fixture f;
    f.start();
    airport_table table;
    for (int slot : {1, 2}) {
        airport_entry& a = table.airport(slot);
        a.in_use = "Y";
        a.description = "Field " + std::to_string(slot);
        a.icao_id = "ZZQ" + std::to_string(slot);
        a.latitude = "N46d21m10.0000";
        a.longitude = slot == 1 ? "W072d40m45.5000" : "W071d40m45.5000";
        // The ends lie one above the other on the same meridian, the first to the south and
        // pointing north. Heading 0 therefore agrees with the line between them until the next
        // lines disturb it.
        test::put_runway_ends(a, {{"N46d20m40.0000", a.longitude.str().c_str(), 0, 1},
                                  {"N46d21m40.0000", a.longitude.str().c_str(), 180, 19}},
                              199);
    }
    // 35 stands for 350 degrees, which is 24.2 degrees away from 14.2, so the number is reported.
    table.airport(1).runway(1).runway_number = 35;  // 0 true is 14.2 magnetic: 01
    // With the latitudes exchanged, the end that points north now lies at the northern position,
    // so its heading leads away from the other end. The fix has to exchange them back.
    std::swap(table.airport(2).runway(1).latitude, table.airport(2).runway(2).latitude);
    table.airport(2).runway(1).elevation = 1000;    // an elevation step has no fix
    write_project_file(table, f.folder / "FIX.ZEB");
    f.tk.expect_open(chosen(f.folder / "FIX.ZEB"));
    f.trigger("&Load file");
    f.tk.expect_modal([&](QDialog& d) {
        auto* list = in<QTreeWidget>(d, "check_list");
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"warning A01 heading-number", "warning A02 elevation-step",
                                                           "warning A02 end-off-line"}));
        auto* fix = in<QPushButton>(d, "check_fix");
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_FALSE(fix->isEnabled());
        // The last row is fixed first, and the list shrinks from three rows to two. Selecting by
        // row again after each fix keeps the test from using an item that is gone.
        list->setCurrentItem(list->topLevelItem(2));
        ASSERT_TRUE(fix->isEnabled());
        click_in(d, "check_fix");
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"warning A01 heading-number", "warning A02 elevation-step"}));
        list->setCurrentItem(list->topLevelItem(0));
        click_in(d, "check_fix");
        EXPECT_EQ(check_rows(d), (std::vector<std::string>{"warning A02 elevation-step"}));
        d.reject();
    });
    f.trigger("&Check project");
    EXPECT_EQ(f.s.table.airport(1).runway(1).runway_number, 1);
    EXPECT_EQ(f.s.table.airport(2).runway(1).latitude.str(), "N46d20m40.0000");
    EXPECT_EQ(f.find<QAction>("&Undo")->text(), "Undo Fix: renumber runway 35 to 01 of airport 01 ZZQ1");
    // The last fix goes first: the number is 35 again while the latitude of the other airport is
    // still the repaired one. Only the second Undo brings that one back too.
    f.trigger("&Undo");
    EXPECT_EQ(f.s.table.airport(1).runway(1).runway_number, 35);
    EXPECT_EQ(f.s.table.airport(2).runway(1).latitude.str(), "N46d20m40.0000");
    f.trigger("&Undo");
    EXPECT_EQ(f.s.table.airport(2).runway(1).latitude.str(), "N46d21m40.0000");
    EXPECT_EQ(f.s.table, table);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Takes airports as they are imported, plants typing mistakes in them, and expects the check
// window to list just those mistakes and the true-north findings that were accepted beforehand.
TEST(FileCommands, TheCheckWindowListsTheTypedMistakesOfRealAirports)
{
    window_fixture f;
    f.start();
    const airport_data data{std::filesystem::path(test::typed_mistakes_data())};
    airport_table table;
    std::vector<waiver> true_north;
    int slot = 0;
    for (const char* ident : {"LSZH", "EGLL", "EPRZ", "CYXP"}) {
        // The result of row_of is used without a test, so each of these idents must be present in
        // the data file.
        const airport_data::import_result imported = data.import(*data.row_of(ident));
        table.airport(++slot) = imported.airport;
        // Uses the slot just raised by the line before, so the waiver belongs to the airport it
        // was made from: LSZH is A01 and CYXP, the fourth, is A04.
        for (const auto& end : imported.true_north)
            true_north.push_back(true_north_waiver(imported.airport, slot, {end.runway, end.ident}));
    }
    test::type_mistakes(table);
    write_project_file(table, f.folder / "REAL.ZEB");
    // The waiver file takes its place from the project's path and has to be there before the load,
    // which reads the two together.
    write_waiver_file(f.folder / "REAL.ZEB", true_north);
    f.tk.expect_open(chosen(f.folder / "REAL.ZEB"));
    f.trigger("&Load file");
    f.tk.expect_modal([&](QDialog& d) {
        // The open rows follow the slots and not the severity: the error of A03 comes after the
        // warnings of A01 and A02. The accepted rows of A04 stand at the end.
        EXPECT_EQ(check_rows(d),
                  (std::vector<std::string>{
                      "warning A01 runway-too-short", "warning A01 end-off-line", "warning A01 end-off-line",
                      "warning A01 end-off-line", "warning A01 end-off-line", "warning A01 end-off-line",
                      "warning A01 end-off-line", "warning A02 unit-mix", "warning A02 same-side",
                      "error A03 far-reference", "accepted A04 true-north", "accepted A04 true-north"}));
        d.reject();
    });
    f.trigger("&Check project");
}

}  // namespace
}  // namespace zeb
