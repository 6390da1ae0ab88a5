/*
 * Drives the airport and runway editor dialogs as a user would, by typing, clicking and pressing
 * keys, then checks both what the dialogs show and what lands in the project's table. A test
 * starts a window_fixture and hands expect_modal a handler that runs inside the dialog once a
 * click opens it. Expectations for dialogs, message boxes and file pickers therefore have to be
 * registered before the action that raises them, and handlers nest when one editor opens the
 * other. Handlers that need the fixture capture it by reference, so checks made after the click
 * see the same table and dirty flag. Tests that seed the table directly call show_data before they
 * open a row.
 */
#include "assembler/assemble.h"
#include "platform/utf8_paths.h"
#include "support/example_table.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::click_in;
using test::in;
using test::type_into;
using test::window_fixture;

QString text_of(QDialog& d, const QString& name)
{
    return in<QLineEdit>(d, name)->text();
}

// Takes row and column counted from 1, as the editor numbers its sequences, while QTableWidget
// counts from 0. A cell without an item yields an empty string, so callers can test for an empty
// row without a null check.
QString cell_of(QDialog& d, int row, int column)
{
    const QTableWidgetItem* item = in<QTableWidget>(d, "Grid1")->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

// Names filled so that the airport editor's check passes.
void fill_names(QDialog& d)
{
    // These four texts are the ones the check insists on. Text1(8), the ATIS value, may stay
    // blank, so it is left alone here.
    type_into(d, "Text1(1)", "North America");
    type_into(d, "Text1(2)", "Canada");
    type_into(d, "Text1(3)", "Trois-Rivieres");
    type_into(d, "Text1(7)", "Lakeside Field");
}

// Opens the airport editor on an airport row of the list.
void edit_airport(window_fixture& f, int slot, std::function<void(QDialog&)> inside)
{
    f.tk.expect_modal(std::move(inside));
    f.click_row(slot);
}

// Opens the editor on slot 1 of an empty table, pins the starting values, and leaves through the
// cancel button to show that merely opening the editor does not occupy the slot.
TEST(AirportEditor, OpensOnAFreeSlot)
{
    window_fixture f;
    f.start();
    f.tk.expect_modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "airport");
        EXPECT_EQ(d.windowTitle(), "Zebrune - sequence number  1");
        EXPECT_EQ(text_of(d, "Text1(4)"), "0");
        // The field shows six blanks rather than an empty text, the same fixed width of six that
        // VerifyAndExitStores finds in the stored value.
        EXPECT_EQ(text_of(d, "Text1(6)"), "      ");
        EXPECT_EQ(in<QComboBox>(d, "Unit1")->currentText(), "Feet");
        EXPECT_FALSE(in<QPushButton>(d, "cpy")->isVisible());
        EXPECT_TRUE(in<QRadioButton>(d, "rm(1)")->isChecked());
        EXPECT_EQ(in<QComboBox>(d, "EW(0)")->currentText(), "W");
        EXPECT_EQ(text_of(d, "degrees(1)"), "000");
        auto* grid = in<QTableWidget>(d, "Grid1");
        EXPECT_EQ(grid->rowCount(), 14);
        // Header items are indexed from 0, so index 13 carries the label of sequence 14, the last
        // row.
        EXPECT_EQ(grid->verticalHeaderItem(13)->text(), "14");
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Runway Id");
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
    EXPECT_FALSE(f.s.table.airport(1).used());
}

TEST(AirportEditor, CheckOrderBeforeAddRunway)
{
    struct row { const char* region; const char* country; const char* city; const char* description; const char* atis;
                 QString message; };
    // A row may break several rules at once, and the message then shows which is tested first:
    // with region and country both empty, the region is reported. Blanks count as empty. The ATIS
    // limits belong to the range, so 118 and 137 pass while 117.9 and 137.01 do not, and a blank
    // ATIS is accepted.
    const row rows[] = {
        {"", "", "c", "d", "", "You must enter a valid Region name"},
        {"   ", "b", "c", "d", "", "You must enter a valid Region name"},
        {"a", " ", "c", "d", "", "You must enter a valid Country name"},
        {"a", "b", "", "d", "", "You must enter a valid City name"},
        {"a", "b", "c", "  ", "", "You must enter a description of the airport"},
        {"a", "b", "c", "d", "117.9", "ATIS values are between 118.00 and 137.00 or leave the field to blank"},
        {"a", "b", "c", "d", "137.01", "ATIS values are between 118.00 and 137.00 or leave the field to blank"},
        {"a", "b", "c", "d", "118", ""},
        {"a", "b", "c", "d", "137", ""},
        {"a", "b", "c", "d", "  ", ""},
    };
    // A fresh fixture per row keeps the table, the open windows and the recorded boxes of one case
    // out of the next.
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        f.tk.expect_modal([&](QDialog& d) {
            type_into(d, "Text1(1)", r.region);
            type_into(d, "Text1(2)", r.country);
            type_into(d, "Text1(3)", r.city);
            type_into(d, "Text1(7)", r.description);
            type_into(d, "Text1(8)", r.atis);
            // An empty message marks a row that passes the check. Add runway then opens the runway
            // editor, which is cancelled at once; otherwise one message box is expected and no
            // second dialog.
            if (r.message.isEmpty())
                f.tk.expect_modal([](QDialog& runway) { click_in(runway, "ok2(1)"); });
            else
                f.tk.expect_box(r.message);
            click_in(d, "Command1");
            click_in(d, "SSCommand2(1)");
        });
        f.click("Command1");
        // The airport editor itself counts as one window, so a passing row gives 2 and a refused
        // row stays at 1.
        EXPECT_EQ(f.tk.modal_windows.size(), r.message.isEmpty() ? 2U : 1U) << r.message.toStdString();
    }
}

TEST(AirportEditor, AddRunwayUsesSlotsOneToSixOnlyAndSaysWhenTheyAreTaken)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    // Copies the example runway from slot 1 into slots 2 to 6, leaving 7 to 14 free. The airport
    // still has room, yet Add runway has nowhere to put a runway.
    for (int j = 2; j <= 6; ++j)
        f.s.table.airport(1).runway(j) = f.s.table.airport(1).runway(1);
    f.window->show_data();
    edit_airport(f, 1, [](QDialog& d) {
        // Sequence 6 is the last one filled and 7 the first empty one, which proves the seeding
        // before the button is tried. The runway number 5 is shown with two digits.
        EXPECT_EQ(cell_of(d, 6, 1), "05");
        EXPECT_TRUE(cell_of(d, 7, 1).isEmpty());
        click_in(d, "Command1");  // nothing: slots 1 to 6 are in use
        EXPECT_FALSE(in<QPushButton>(d, "Command1")->isEnabled());
        EXPECT_EQ(in<QLabel>(d, "add_runway_status")->text(),
                  "Add runway fills sequences 1 to 6, which are all in use. Erase one of them to add another.");
        click_in(d, "SSCommand2(1)");
    });
    // One window means that the runway editor did not open, and the empty box list means that the
    // refusal is told by the label alone.
    EXPECT_EQ(f.tk.modal_windows.size(), 1U);
    EXPECT_TRUE(f.tk.boxes.empty());
}

TEST(AirportEditor, AFullAirportTurnsAddRunwayOffAndSaysWhy)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    // Fills the remaining slots up to runway_slots, so unlike the test before, no slot at all is
    // free and a different explanation is due.
    for (int j = 2; j <= runway_slots; ++j)
        f.s.table.airport(1).runway(j) = f.s.table.airport(1).runway(1);
    f.window->show_data();
    edit_airport(f, 1, [&](QDialog& d) {
        auto* add = in<QPushButton>(d, "Command1");
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(add->toolTip(), "The airport is full: 14 setup locations. Erase one to add another.");
        EXPECT_EQ(in<QLabel>(d, "add_runway_status")->text(), add->toolTip());
        // Switching modes keeps it off. Erasing sequence 3 moves the others
        // up and frees sequence 14, which Add runway does not fill.
        in<QRadioButton>(d, "rm(2)")->click();
        in<QRadioButton>(d, "rm(1)")->click();
        EXPECT_FALSE(add->isEnabled());
        // With rm(2) checked, a click on a grid row asks to erase that sequence instead of opening
        // the runway editor.
        in<QRadioButton>(d, "rm(2)")->click();
        f.tk.expect_box("Do you want to erase sequence  3", box_answer::yes);
        test::click_grid_row(in<QTableWidget>(d, "Grid1"), 3);
        // Caption and details are read from the last recorded box, so these checks must follow the
        // click that raised it.
        EXPECT_EQ(f.tk.boxes.back().caption, "Erase a runway sequence");
        EXPECT_TRUE(f.tk.boxes.back().details.startsWith("Runway ")) << f.tk.boxes.back().details.toStdString();
        in<QRadioButton>(d, "rm(1)")->click();
        // Sequences 4 to 14 have become 3 to 13. Slots 1 to 6 are still taken, so the button stays
        // off, but the airport is no longer full and the status text changes accordingly.
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(in<QLabel>(d, "add_runway_status")->text(),
                  "Add runway fills sequences 1 to 6, which are all in use. Erase one of them to add another.");
        click_in(d, "SSCommand2(1)");
    });
}

TEST(AirportEditor, EraseRunwayKeepsTheOthersAndTheirTypes)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    // A reference into the table, not a copy, so the checks after the dialog has closed see what
    // the editor did to the entry.
    airport_entry& a = f.s.table.airport(1);
    for (int j = 1; j <= 3; ++j) {
        // Slots 1, 2 and 3 get the numbers 10, 20 and 30 with the types "1", "2" and "3". As
        // number and type differ per slot, a runway that moved without its type would show up.
        a.runway(j) = a.runway(1);
        a.runway(j).runway_number = static_cast<std::int16_t>(10 * j);
        a.runway(j).runway_type = std::to_string(j);
    }
    f.window->show_data();
    edit_airport(f, 1, [&](QDialog& d) {
        click_in(d, "rm(2)");
        // Erase mode switches Add runway off even though slots are free; going back to rm(1)
        // further down switches it on again.
        EXPECT_FALSE(in<QPushButton>(d, "Command1")->isEnabled());
        // Answering no must leave the row as it was, which the unchanged "20R" confirms before the
        // same click is answered with yes.
        f.tk.expect_box("Do you want to erase sequence  2", box_answer::no);
        test::click_grid_row(in<QTableWidget>(d, "Grid1"), 2);
        EXPECT_EQ(cell_of(d, 2, 1), "20R");  // the number with its side
        f.tk.expect_box("Do you want to erase sequence  2", box_answer::yes);
        test::click_grid_row(in<QTableWidget>(d, "Grid1"), 2);
        // The old sequence 3 has moved into place 2 with its type: number 30 and type "3" read
        // "30C", where number 20 and type "2" read "20R" before.
        EXPECT_EQ(cell_of(d, 2, 1), "30C");
        EXPECT_TRUE(cell_of(d, 3, 1).isEmpty());
        test::click_grid_row(in<QTableWidget>(d, "Grid1"), 3);  // empty: nothing
        click_in(d, "rm(1)");
        EXPECT_TRUE(in<QPushButton>(d, "Command1")->isEnabled());
        click_in(d, "SSCommand2(1)");
    });
    // The airport editor was left through cancel, yet the erasure stands and the project is dirty.
    // Erasing a runway acts on the table at once and does not wait for "Verify and exit".
    EXPECT_EQ(a.runway(2).runway_type.str(), "3");
    EXPECT_EQ(a.runway(2).runway_number, 30);
    EXPECT_FALSE(a.runway(3).used());
    EXPECT_TRUE(f.s.dirty);
}

// The copy button on slot 5 takes its values from slot 4, the airport before it. ATIS and position
// are not copied, so slot 4 gets values there that would be noticed if they came across.
TEST(AirportEditor, CopyFromLast)
{
    window_fixture f;
    f.start();
    for (int i = 1; i <= 5; ++i)
        test::put_example_airport(f.s.table, i);
    airport_entry& fourth = f.s.table.airport(4);
    fourth.region = "Europe";
    fourth.elevation = -12;
    fourth.elev_unit = "0";
    fourth.icao_id = "LFPG";
    fourth.atis = "128.0";
    fourth.latitude = "N49d00m00.0000";
    // Differs from the 128.0 of slot 4, so the ATIS check below can tell a kept value from a
    // copied one.
    f.s.table.airport(5).atis = "119.1";
    f.window->show_data();
    edit_airport(f, 5, [](QDialog& d) {
        EXPECT_TRUE(in<QPushButton>(d, "cpy")->isVisible());
        click_in(d, "cpy");
        EXPECT_EQ(text_of(d, "Text1(1)"), "Europe");
        EXPECT_EQ(text_of(d, "Text1(4)"), "-12");
        // The stored unit "0" stands for meters, so the unit list has to follow the copied
        // elevation.
        EXPECT_EQ(in<QComboBox>(d, "Unit1")->currentText(), "Meters");
        // The four letters come out padded with blanks to six.
        EXPECT_EQ(text_of(d, "Text1(6)"), "LFPG  ");
        EXPECT_EQ(text_of(d, "Text1(8)"), "119.1");
        // Still the degrees of slot 5; the 49 of slot 4 must not appear.
        EXPECT_EQ(text_of(d, "degrees(0)"), "46");
        click_in(d, "SSCommand2(1)");
    });
    EXPECT_EQ(f.s.table.airport(5).region, "North America");  // nothing stored
}

TEST(AirportEditor, VerifyAndExitStores)
{
    struct row { const char* elevation; int stored; const char* icao; const char* icao_stored; };
    // Elevation is rounded to the nearest whole number, and a half goes to the even neighbour:
    // 12.5 gives 12 and 13.5 gives 14. Text that is no number is stored as 0. The ICAO text is
    // trimmed, cut to six characters and padded back to six, so " ABCD " becomes "ABCD  ".
    const row rows[] = {{"12.5", 12, "ABCDEFGH", "ABCDEF"}, {"13.5", 14, " ABCD ", "ABCD  "}, {"high", 0, "", "      "}};
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        f.tk.expect_modal([&](QDialog& d) {
            fill_names(d);
            type_into(d, "Text1(4)", r.elevation);
            type_into(d, "Text1(6)", r.icao);
            // The blanks around the value are there to be trimmed: 121.5 is stored without them.
            type_into(d, "Text1(8)", " 121.5 ");
            in<QComboBox>(d, "NS(0)")->setCurrentIndex(1);
            type_into(d, "degrees(0)", "33");
            type_into(d, "minutes(0)", "52");
            // The decimals field counts ten-thousandths of a second and is filled with zeros from
            // the left, so 12 is stored as .0012 and not as .12.
            type_into(d, "decim(1)", "12");
            click_in(d, "SSCommand2(0)");
        });
        f.click("Command1");
        const airport_entry& a = f.s.table.airport(1);
        EXPECT_TRUE(a.used());
        EXPECT_EQ(a.elevation, r.stored);
        EXPECT_EQ(a.icao_id.str(), r.icao_stored);
        EXPECT_EQ(a.atis, "121.5");
        EXPECT_EQ(a.latitude.str(), "S33d52m00.0000");
        EXPECT_EQ(a.longitude.str(), "W000d00m00.0012");
        EXPECT_TRUE(f.s.dirty);
        // The list of the main window must show the stored values without a further call from the
        // test.
        EXPECT_EQ(f.cell(1, 4), "S33d52m00.0000");
        EXPECT_EQ(f.cell(1, 6), "Lakeside Field");
    }
}

// A refused value keeps the editor open with its contents, so one dialog can go through both
// refusals in turn. Cancelling afterwards must leave the slot free.
TEST(AirportEditor, VerifyRefusals)
{
    window_fixture f;
    f.start();
    f.tk.expect_modal([&](QDialog& d) {
        fill_names(d);
        type_into(d, "minutes(1)", "75");
        f.tk.expect_box("Minutes must be from 0 to 59");
        click_in(d, "SSCommand2(0)");
        // Minutes are put right first, so that the second refusal can come from the elevation
        // alone.
        type_into(d, "minutes(1)", "15");
        // 40000 does not fit the signed 16-bit range that the message names.
        type_into(d, "Text1(4)", "40000");
        f.tk.expect_box("Elevation must be from -32768 to 32767");
        click_in(d, "SSCommand2(0)");
        EXPECT_TRUE(d.isVisible());
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
    EXPECT_FALSE(f.s.table.airport(1).used());
}

TEST(AirportEditor, EnterOrderAndTrimming)
{
    window_fixture f;
    f.start();
    f.tk.expect_modal([&](QDialog& d) {
        // Qt reports a focus widget only for the active window, so the dialog is made active
        // before any focus check.
        QApplication::setActiveWindow(&d);
        auto* region = in<QLineEdit>(d, "Text1(1)");
        region->setFocus();
        // The text is set directly with its blanks, so that trimming can be seen to happen on
        // Enter.
        region->setText("  Europe  ");
        QTest::keyClick(region, Qt::Key_Return);
        EXPECT_EQ(region->text(), "Europe");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Text1(2)");
        in<QLineEdit>(d, "Text1(8)")->setFocus();
        QTest::keyClick(in<QLineEdit>(d, "Text1(8)"), Qt::Key_Return);
        // Text1(8) is the end of the Enter order, which wraps round to the first field.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Text1(1)");
        EXPECT_FALSE(f.s.dirty);  // typing changes no project until "Verify and exit"
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
}

// The runway editor of runway slot 1 of a new airport; `inside` acts in it.
void on_new_runway(window_fixture& f, const std::function<void(QDialog&)>& inside)
{
    // The handler keeps its own copy of the callable and passes it on as the handler of the inner
    // dialog. The names come first, because Add runway refuses to open the runway editor without
    // them.
    f.tk.expect_modal([&f, inside](QDialog& d) {
        fill_names(d);
        f.tk.expect_modal(inside);
        click_in(d, "Command1");
        // Cancelling the airport editor does not undo a runway stored by the inner dialog, so
        // callers can still check runway slot 1 afterwards.
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
}

TEST(RunwayEditor, HeadingAndRunwayNumber)
{
    struct row { const char* heading; const char* id; const char* heading_shown; const char* id_shown; QString message; };
    // The heading is rounded to four decimals before it is checked: 359.99996 becomes 360 and is
    // refused, while 45.123456 becomes 45.1235 and passes. The runway number loses its fraction
    // first, so 36.7 is taken as 36 and 0.5 becomes 0, which is below the lowest number.
    const row rows[] = {
        {"359.99", "5", "359.99", "5", ""},
        {"360", "5", "360", "5", "The heading must be between 0 to 359.99 degrees"},
        {"359.99996", "5", "360", "5", "The heading must be between 0 to 359.99 degrees"},
        {"-1", "5", "-1", "5", "The heading must be between 0 to 359.99 degrees"},
        {"45.123456", "5", "45.1235", "5", ""},
        {"0.5", "5", "0.5", "5", ""},
        {"90", "0", "90", "0", "ID number must be between 1 to 36"},
        {"90", "36.7", "90", "36", ""},
        {"90", "0.5", "90", "0", "ID number must be between 1 to 36"},
    };
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        on_new_runway(f, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Aircraft setup location  - sequence number  1");
            type_into(d, "dat(2)", r.heading);
            type_into(d, "dat(3)", r.id);
            if (!r.message.isEmpty())
                f.tk.expect_box(r.message);
            click_in(d, "ok2(0)");
            // The fields show the rounded values even after a refusal, since the rewriting comes
            // before the check.
            EXPECT_EQ(text_of(d, "dat(2)").toStdString(), r.heading_shown);
            EXPECT_EQ(text_of(d, "dat(3)").toStdString(), r.id_shown);
            // An accepted runway has closed the editor by itself; a refused one leaves it open and
            // it must be cancelled for the modal to end.
            if (d.isVisible())
                click_in(d, "ok2(1)");
        });
        const runway_entry& rw = f.s.table.airport(1).runway(1);
        EXPECT_EQ(rw.used(), r.message.isEmpty()) << r.heading << " " << r.id;
        if (r.message.isEmpty()) {
            // The stored heading is the rounded one from the field, not the text as typed.
            EXPECT_DOUBLE_EQ(rw.heading, std::stod(r.heading_shown));
        }
    }
}

TEST(RunwayEditor, ElevationTypeAndRefresh)
{
    struct row { const char* typed; int stored; };
    // Runway elevations are rounded down: 120.9 gives 120 and -0.5 gives -1. This differs from the
    // airport elevation, where halves go to the even neighbour.
    for (const row& r : {row{"120.9", 120}, row{"-0.5", -1}}) {
        window_fixture f;
        f.start();
        f.tk.expect_modal([&](QDialog& d) {
            fill_names(d);
            f.tk.expect_modal([&](QDialog& runway) {
                EXPECT_EQ(text_of(runway, "dat(1)"), "0");
                EXPECT_EQ(in<QComboBox>(runway, "Rtype")->currentText(), "Normal");
                type_into(runway, "dat(1)", r.typed);
                type_into(runway, "dat(3)", "9");
                // Entry 4 of the type list is the helipad and is stored as "4"; entry 0 of the
                // unit list is meters and is stored as "0".
                in<QComboBox>(runway, "Rtype")->setCurrentIndex(4);
                in<QComboBox>(runway, "Unit2")->setCurrentIndex(0);
                type_into(runway, "degrees(0)", "46");
                click_in(runway, "ok2(0)");
            });
            click_in(d, "Command1");
            // The typed number 9 is not shown, because a helipad has the letter in its place.
            EXPECT_EQ(cell_of(d, 1, 1), "H");  // a helipad
            EXPECT_EQ(cell_of(d, 1, 2), "N46d00m00.0000");
            EXPECT_EQ(cell_of(d, 1, 4), QString::number(r.stored));
            EXPECT_EQ(cell_of(d, 1, 5), "0");
            // Reopened from its row, the runway shows its type again.
            f.tk.expect_modal([](QDialog& runway) {
                EXPECT_EQ(in<QComboBox>(runway, "Rtype")->currentText(), "Helipad");
                EXPECT_EQ(in<QComboBox>(runway, "Unit2")->currentText(), "Meters");
                click_in(runway, "ok2(1)");
            });
            test::click_grid_row(in<QTableWidget>(d, "Grid1"), 1);
            click_in(d, "SSCommand2(1)");  // cancel keeps the runway
        });
        f.click("Command1");
        const runway_entry& rw = f.s.table.airport(1).runway(1);
        EXPECT_EQ(rw.elevation, r.stored);
        EXPECT_EQ(rw.runway_type.str(), "4");
        EXPECT_EQ(rw.elev_unit.str(), "0");
        EXPECT_TRUE(rw.used());
        // Runway and airport are stored separately: the runway slot is in use although the airport
        // around it was cancelled and its own slot still counts as free.
        EXPECT_FALSE(f.s.table.airport(1).used());
    }
}

TEST(RunwayEditor, CancelLeavesTheSlotFree)
{
    window_fixture f;
    f.start();
    f.tk.expect_modal([&](QDialog& d) {
        fill_names(d);
        f.tk.expect_modal([](QDialog& runway) { click_in(runway, "ok2(1)"); });
        click_in(d, "Command1");
        // The second opening must offer sequence number 1 again, since the cancelled first one
        // took no slot.
        f.tk.expect_modal([](QDialog& runway) {
            EXPECT_EQ(runway.windowTitle(), "Aircraft setup location  - sequence number  1");
            click_in(runway, "ok2(1)");
        });
        click_in(d, "Command1");
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
    EXPECT_FALSE(f.s.table.airport(1).runway(1).used());
}

// Enter trims the field as in the airport editor, and from dat(3), the last of the dat fields, it
// goes back to dat(1).
TEST(RunwayEditor, EnterOrder)
{
    window_fixture f;
    f.start();
    on_new_runway(f, [&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        auto* id = in<QLineEdit>(d, "dat(3)");
        id->setFocus();
        id->setText(" 7 ");
        QTest::keyClick(id, Qt::Key_Return);
        EXPECT_EQ(id->text(), "7");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "dat(1)");
        click_in(d, "ok2(1)");
    });
}

QString focused_name()
{
    // Without a focus widget the name is empty, so a comparison fails with a readable message
    // instead of reading through a null pointer.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The names the focus visits from the first control on, one Tab at a time.
QStringList tab_walk(QDialog& d, int steps)
{
    QApplication::setActiveWindow(&d);
    // The list starts with the control that has the focus on opening, so the result holds one name
    // more than the number of steps.
    QStringList names{focused_name()};
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << focused_name();
    }
    return names;
}

TEST(EditorKeys, AirportEditorOpensOnRegionAndTabsInReadingOrder)
{
    window_fixture f;
    f.start();
    f.tk.expect_modal([](QDialog& d) {
        // The first name checks where the editor opens and the rest check the order. One Tab fewer
        // than there are names is needed, because the first name costs no key press.
        const QStringList expected = {"Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Unit1", "Text1(5)",
                                      "Text1(6)", "Text1(7)", "Text1(8)", "NS(0)", "degrees(0)", "minutes(0)",
                                      "seconds(0)", "decim(0)", "EW(0)", "degrees(1)", "minutes(1)",
                                      "seconds(1)", "decim(1)", "SSCommand1"};
        EXPECT_EQ(tab_walk(d, static_cast<int>(expected.size()) - 1), expected);
        // Typing right away goes into Region, not into the unit list.
        EXPECT_EQ(in<QComboBox>(d, "Unit1")->currentText(), "Feet");
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
}

TEST(EditorKeys, RunwayEditorOpensOnTheFirstPositionFieldAndTabsInReadingOrder)
{
    window_fixture f;
    f.start();
    on_new_runway(f, [](QDialog& d) {
        // The focus starts on degrees(0), behind NS(0), so NS(0) does not occur in this walk,
        // which ends at ok2(1).
        const QStringList expected = {"degrees(0)", "minutes(0)", "seconds(0)", "decim(0)", "EW(0)",
                                      "degrees(1)", "minutes(1)", "seconds(1)", "decim(1)", "SSCommand1",
                                      "dat(1)", "Unit2", "dat(2)", "dat(3)", "Rtype", "ok2(0)", "ok2(1)"};
        EXPECT_EQ(tab_walk(d, static_cast<int>(expected.size()) - 1), expected);
        click_in(d, "ok2(1)");
    });
}

TEST(EditorKeys, EscapeAsksOnlyWhenSomethingWasTyped)
{
    const QString question = "Work has not been saved\r\nDo you want to continue?";
    struct row { bool typed; box_answer answer; bool closes; };
    // In the first row nothing is typed and no box is expected, so its answer is unused and Escape
    // closes the editor at once. After typing, no keeps the editor open and yes closes it.
    const row rows[] = {{false, box_answer::ok, true}, {true, box_answer::no, false}, {true, box_answer::yes, true}};
    for (const row& r : rows) {
        window_fixture f;
        f.start();
        f.tk.expect_modal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            if (r.typed)
                QTest::keyClicks(QApplication::focusWidget(), "Europe");
            if (r.typed)
                f.tk.expect_box(question, r.answer);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(d.isVisible(), !r.closes);
            if (r.typed) {
                EXPECT_EQ(f.tk.boxes.back().caption, "Zebrune - sequence number  1");
            }
            // After the answer no, the editor is still open. The cancel button closes it without
            // asking again, so no second box is expected here.
            if (d.isVisible())
                click_in(d, "SSCommand2(1)");
        });
        f.click("Command1");
        EXPECT_FALSE(f.s.table.airport(1).used());
    }

    // The same question guards the runway editor. Only the answer no is tried, followed by the
    // cancel button, and the runway slot must stay free.
    window_fixture f;
    f.start();
    on_new_runway(f, [&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        QTest::keyClicks(QApplication::focusWidget(), "45");
        f.tk.expect_box(question, box_answer::no);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        click_in(d, "ok2(1)");
    });
    EXPECT_FALSE(f.s.table.airport(1).runway(1).used());
}

// Return, the Enter key of the number pad and Space must each press the focused cancel button,
// also in a dialog whose text fields use Enter to move on.
TEST(EditorKeys, EnterAndSpacePressAFocusedButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        window_fixture f;
        f.start();
        on_new_runway(f, [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            in<QPushButton>(d, "ok2(1)")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_FALSE(d.isVisible()) << key;
            // Reached only if the key did nothing; the click then ends the modal, so the failure
            // is reported and the test can go on.
            if (d.isVisible())
                click_in(d, "ok2(1)");
        });
    }
}

TEST(EditorKeys, RunwayEditorOpensOverTheAirportEditor)
{
    window_fixture f;
    f.start();
    f.window->move(300, 200);
    f.tk.expect_modal([&](QDialog& d) {
        fill_names(d);
        // Gives the airport editor a size and place of its own, so that its centre is a known
        // target for the runway editor.
        d.resize(500, 400);
        d.move(250, 150);
        f.tk.expect_modal([&](QDialog& runway) {
            const QPoint offset = runway.frameGeometry().center() - d.frameGeometry().center();
            // manhattanLength adds the horizontal and the vertical distance of the two centres, so
            // 2 and 2 pass while 3 and 2 fail. The small allowance covers rounding to whole
            // pixels.
            EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y() << " " << runway.width() << "x" << runway.height();
            EXPECT_TRUE(runway.screen()->availableGeometry().contains(runway.geometry()));
            click_in(runway, "ok2(1)");
        });
        click_in(d, "Command1");
        click_in(d, "SSCommand2(1)");
    });
    f.click("Command1");
}

TEST(EditorKeys, ListColumnsFitTheirTexts)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.s.table.airport(1).region = "North America";
    f.s.table.airport(1).city = "Saint-Jean-sur-Richelieu";
    f.window->show_data();
    QTableView* grid = f.grid();
    // The view counts columns from 0 and the fixture's cell from 1, so columns 0 and 2 are read as
    // 1 and 3.
    for (const int column : {0, 2}) {
        const QString text = f.cell(1, column + 1);
        // Strictly greater, because a column exactly as wide as its text would leave no room for a
        // margin.
        EXPECT_GT(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    f.tk.expect_modal([](QDialog& d) {
        auto* runways = in<QTableWidget>(d, "Grid1");
        EXPECT_GT(runways->columnWidth(0),
                  runways->horizontalHeader()->fontMetrics().horizontalAdvance("Runway Id"));
        click_in(d, "SSCommand2(1)");
    });
    f.click_row(1);
}

// Builds the answer of a file dialog from one path: the full path and the bare file name.
chosen_file chosen(const fs::path& path)
{
    return {QString::fromStdString(path.string()), QString::fromStdString(path.filename().string())};
}

TEST(ReadDatFile, FillsBothRowsOrShowsTwoBoxes)
{
    struct row { const char* file; QString first; };
    // The first box depends on what went wrong, and %1 is replaced by the file's name. A second
    // box with the general message follows each failure, so capital_tstamp.DAT shows the same text
    // twice.
    const row rows[] = {
        {"good.DAT", ""},
        {"capital_tstamp.DAT", "the file %1 has an invalid file format"},
        {"blanks_for_tabs.DAT", "File %1 has been edited and I can't read it"},
        {"missing.DAT", "File %1 not found "},
        {"empty.DAT", "Error  62 while trying to read file %1"},
    };
    for (const row& r : rows) {
        window_fixture f;
        // Written before start so that the setting is there when the program comes up. The leading
        // 0 marks the line and is not part of the folder: the open dialog below starts in "/sim".
        f.folder.write("zeb.ini", "0/sim\r\n");
        f.start();
        const fs::path file = test::fixture(std::string("formats/fixtures/dat/") + r.file);
        // The messages name the file in the system's own form.
        const QString named = QString::fromStdString(utf8_of_path(file));
        on_new_runway(f, [&](QDialog& d) {
            f.tk.expect_open(chosen(file));
            // The boxes are registered in the order in which they must appear, the specific one
            // before the general one.
            if (!r.first.isEmpty()) {
                f.tk.expect_box(r.first.arg(named));
                f.tk.expect_box(QString("the file %1 has an invalid file format").arg(named));
            }
            click_in(d, "SSCommand1");
            EXPECT_EQ(f.tk.open_dialogs.back().filter_description, "Recorded Data files (*.DAT )");
            EXPECT_EQ(f.tk.open_dialogs.back().folder, "/sim");
            if (r.first.isEmpty()) {
                EXPECT_EQ(in<QComboBox>(d, "NS(0)")->currentText(), "S");
                EXPECT_EQ(text_of(d, "degrees(0)"), "33");
                EXPECT_EQ(text_of(d, "seconds(0)"), "07");
                EXPECT_EQ(text_of(d, "decim(0)"), "6800");
                EXPECT_EQ(in<QComboBox>(d, "EW(0)")->currentText(), "E");
                EXPECT_EQ(text_of(d, "degrees(1)"), "151");
                EXPECT_EQ(text_of(d, "decim(1)"), "4800");
                EXPECT_FALSE(f.s.dirty);  // the fields only: stored on "Verify and exit"
            } else {
                // A file that cannot be read must leave the position fields as they were, here at
                // the zeros of a new runway.
                EXPECT_EQ(text_of(d, "degrees(0)"), "00");
                EXPECT_FALSE(f.s.dirty);
            }
            click_in(d, "ok2(1)");
        });
        EXPECT_FALSE(f.s.table.airport(1).runway(1).used());
    }
}

TEST(ReadDatFile, CancelChangesNothing)
{
    window_fixture f;
    f.start();
    on_new_runway(f, [&](QDialog& d) {
        // An empty optional stands for a file dialog closed without a choice. No box is expected
        // then, and the fields keep their values.
        f.tk.expect_open(std::nullopt);
        click_in(d, "SSCommand1");
        EXPECT_FALSE(f.s.dirty);
        EXPECT_EQ(text_of(d, "degrees(1)"), "000");
        click_in(d, "ok2(1)");
    });
}

// Follows one airport with one runway from the typed fields through the saved project to the
// assembled scenery file. The hemisphere lists stay at their starting values N and W.
TEST(WholeRoad, FromAnEmptyTableToTheScenery)
{
    window_fixture f;
    // The line marked 1 names the folder in which the scenery file is looked for at the end. That
    // folder is created before the program starts.
    f.folder.write("zeb.ini", "0 \r\n1" + (f.folder / "scenery").string() + "\r\n2Scenery made by me\r\n");
    fs::create_directory(f.folder / "scenery");
    f.start();
    f.real_assembler();
    f.tk.expect_modal([&](QDialog& d) {
        fill_names(d);
        type_into(d, "Text1(4)", "199");
        type_into(d, "Text1(5)", "Quebec");
        type_into(d, "Text1(6)", "ZZQA");
        type_into(d, "Text1(8)", "121.5");
        type_into(d, "degrees(0)", "46");
        type_into(d, "minutes(0)", "21");
        type_into(d, "seconds(0)", "10");
        type_into(d, "degrees(1)", "72");
        type_into(d, "minutes(1)", "40");
        type_into(d, "seconds(1)", "45");
        type_into(d, "decim(1)", "5000");
        f.tk.expect_modal([](QDialog& runway) {
            type_into(runway, "degrees(0)", "46");
            type_into(runway, "minutes(0)", "21");
            type_into(runway, "seconds(0)", "5");
            type_into(runway, "decim(0)", "2000");
            type_into(runway, "degrees(1)", "72");
            type_into(runway, "minutes(1)", "40");
            type_into(runway, "seconds(1)", "52");
            type_into(runway, "decim(1)", "1000");
            type_into(runway, "dat(1)", "199");
            type_into(runway, "dat(2)", "47.5");
            type_into(runway, "dat(3)", "5");
            click_in(runway, "ok2(0)");
        });
        click_in(d, "Command1");
        // The runway is already in the table when the airport is stored, so the project saved
        // below holds both.
        click_in(d, "SSCommand2(0)");
    });
    f.click("Command1");
    f.tk.expect_save(chosen(f.folder / "myapt.zeb"));
    f.trigger("&Save file");
    EXPECT_TRUE(f.tk.boxes.empty());
    // The name was chosen in lower case and the file is looked up in capitals, and the scenery
    // file below bears the same capitals. On a file system that tells case apart, this matters.
    EXPECT_EQ(test::file_bytes(f.folder / "MYAPT.ZEB"), test::example_project_bytes());
    std::ostringstream dump, err;
    // ASSERT stops the test here if the dump fails, since the text searches below would then only
    // add misleading failures.
    ASSERT_EQ(scasm::run_scasm({"--dump", (f.folder / "scenery" / "MYAPT.bgl").string()}, f.folder.path(), dump, err), 0)
        << err.str();
    // The elevation was typed in feet, the starting unit: 199 times 0.3048 is 60.66, written as 61
    // m. The longitude seconds 45 and decimals 5000 read as 45.5000.
    EXPECT_NE(dump.str().find("; N46:21:10.0000 W072:40:45.5000, 61 m"), std::string::npos) << dump.str();
    // Positions are written here as decimal degrees: 46 degrees, 21 minutes and 5.2 seconds are 46
    // + 21/60 + 5.2/3600 = 46.3514444444. The heading 47.5 and the runway number 5 follow as
    // typed.
    EXPECT_NE(dump.str().find("SetupLoc( N46.3514444444 W72.68113888889 61 47.5 1 0 5 )"), std::string::npos);
    EXPECT_NE(dump.str().find("NameEntry( AIRPORT 01 \"Lakeside Field\" )"), std::string::npos);
}

TEST(MagneticDisplays, TheVariationAtTheReferenceAndTheMagneticHeadingOfARunway)
{
    window_fixture f;
    f.start();
    // The variation changes with time, so the year is fixed before an editor opens; otherwise the
    // expected figures would hold only for a while.
    f.s.magnetic_year = 2026.5;
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    edit_airport(f, 1, [&](QDialog& d) {
        EXPECT_EQ(in<QLabel>(d, "magnetic_variation")->text(), "Magnetic variation 14.2\u00B0 W, WMM2025");
        // It follows the typed position: 10 degrees of latitude further north.
        type_into(d, "degrees(0)", "56");
        EXPECT_EQ(in<QLabel>(d, "magnetic_variation")->text(), "Magnetic variation 17.8\u00B0 W, WMM2025");
        type_into(d, "degrees(0)", "46");
        f.tk.expect_modal([&](QDialog& runway) {
            auto* magnetic = in<QLabel>(runway, "magnetic_heading");
            type_into(runway, "dat(2)", "224.4");
            // A westerly variation is added to the true heading: 224.4 + 14.2 = 238.6. Divided by
            // ten and rounded, that gives runway 24.
            EXPECT_EQ(magnetic->text(), "magnetic 238.6\u00B0, runway 24");
            type_into(runway, "dat(2)", "355");
            // The sum passes north and wraps: 355 + 14.2 = 369.2, less 360 is 9.2. The runway
            // number is rounded to 1 and shown with two digits.
            EXPECT_EQ(magnetic->text(), "magnetic 9.2\u00B0, runway 01");
            type_into(runway, "dat(2)", "abc");
            // A heading that is no number clears the label, so the magnetic heading of the
            // previous entry does not remain on show.
            EXPECT_EQ(magnetic->text(), "");
            runway.reject();
        });
        test::click_grid_row(in<QTableWidget>(d, "Grid1"), 1);
        d.reject();
    });
}

TEST(AirportEditor, CtrlVOfAPositionFillsTheFieldsAndTheStatusBarSaysSo)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    edit_airport(f, 1, [&](QDialog& d) {
        // Degrees with decimal minutes, the hemisphere letter behind the figures. The fraction of
        // a minute becomes seconds: 0.072 times 60 is 4.32, and 0.126 times 60 is 7.56, which
        // fills seconds with 07 and decimals with 5600.
        QGuiApplication::clipboard()->setText("45 30.072N 073 00.126W");
        auto* degrees = in<QLineEdit>(d, "degrees(0)");
        degrees->setFocus();
        // One paste into the latitude degrees fills the fields of both coordinates, replacing the
        // normal insertion of the text into the focused field.
        QTest::keyClick(degrees, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(degrees->text(), "45");
        EXPECT_EQ(in<QLineEdit>(d, "minutes(0)")->text(), "30");
        EXPECT_EQ(in<QLineEdit>(d, "seconds(1)")->text(), "07");
        EXPECT_EQ(in<QLineEdit>(d, "decim(1)")->text(), "5600");
        EXPECT_EQ(f.window->statusBar()->currentMessage(), "Pasted the position N45d30m04.3200 W073d00m07.5600");
        QGuiApplication::clipboard()->setText("Trois-Rivieres");
        QTest::keyClick(degrees, Qt::Key_V, Qt::ControlModifier);
        // Text that is no position leaves the fields from the first paste untouched, and the
        // status bar names the first character that could not be read.
        EXPECT_EQ(degrees->text(), "45");
        EXPECT_EQ(f.window->statusBar()->currentMessage(),
                  "The pasted text is no position: \"T\" is no part of a position.");
        d.reject();
    });
}

}  // namespace
}  // namespace zeb
