#include "platform/file_io.h"
#include "support/example_table.h"
#include "app/program_identity.h"
#include "toolkit/widget_helpers.h"
#include "support/temp_folder.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QStatusBar>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::window_fixture;

TEST(MainWindow, FirstStartCreatesTheSettingsFileAndAnEmptyList)
{
    window_fixture f;
    f.folder.write("temp.&&&", "stale");
    f.start();
    EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"), "0 \r\n1 \r\n2Scenery made by me\r\n");
    EXPECT_EQ(f.s.settings, (settings{" ", " ", "Scenery made by me"}));  // what the new file holds
    EXPECT_FALSE(fs::exists(f.folder / "temp.&&&"));
    EXPECT_EQ(f.window->windowTitle(), QString("Untitled[*] \u2013 Zebrune v1.0"));
    EXPECT_FALSE(f.window->isWindowModified());
    QTableView* grid = f.grid();
    const QAbstractItemModel* rows = grid->model();
    ASSERT_EQ(rows->rowCount(), 75);
    ASSERT_EQ(rows->columnCount(), 6);
    EXPECT_EQ(rows->headerData(0, Qt::Vertical).toString(), "01");
    EXPECT_EQ(rows->headerData(74, Qt::Vertical).toString(), "75");
    const char* headings[] = {"Region", "Country", "City", "Latitude", "Longitude", "Airport description"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(rows->headerData(c, Qt::Horizontal).toString(), headings[c]);
    EXPECT_EQ(f.find<QLabel>("Grid1_corner")->text(), "No");
    EXPECT_EQ(grid->columnWidth(2), twips_to_pixels(1400, f.window.get()));
    EXPECT_GE(grid->columnWidth(3), twips_to_pixels(1600, f.window.get()));
    for (int r = 1; r <= 75; ++r)
        EXPECT_TRUE(f.cell(r, 1).isEmpty());
    EXPECT_FALSE(f.s.dirty);
    EXPECT_FALSE(f.s.busy);
    EXPECT_TRUE(f.find<QRadioButton>("rm(1)")->isChecked());
    EXPECT_TRUE(f.find<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(f.find<QGroupBox>("ww")->isVisible());
    EXPECT_FALSE(f.find<QListWidget>("List1")->isVisible());
    EXPECT_EQ(f.tk.busy_depth, 0);
    EXPECT_TRUE(f.tk.boxes.empty());
}

TEST(MainWindow, StartWithSettingsFile)
{
    window_fixture f;
    f.folder.write("zeb.ini", "2My credits\r\n0/fs\r\n");
    f.start();
    EXPECT_EQ(f.s.settings, (settings{"/fs", "", "My credits"}));
    EXPECT_TRUE(f.tk.boxes.empty());
}

TEST(MainWindow, UnreadableSettingsFileIsReported)
{
    window_fixture f;
    fs::create_directory(f.folder / "zeb.ini");
    f.tk.expect_box(test::error_box_text("Path/File access error", (f.folder / "zeb.ini").string() + " is not a regular file", 75));
    f.start();
    EXPECT_EQ(f.tk.beeps, 1);
    EXPECT_EQ(f.tk.boxes.front().caption, "Zebrune v1.0");
    EXPECT_EQ(f.tk.busy_depth, 0);
    EXPECT_FALSE(f.s.busy);
}

// Three airports in slots 1 to 3, shown in the list.
void three_airports(window_fixture& f)
{
    for (int i = 1; i <= 3; ++i) {
        test::put_example_airport(f.s.table, i);
        f.s.table.airport(i).description = "Airport " + std::to_string(i);
    }
    f.window->show_data();
}

TEST(MainWindow, EraseModeAsksAndClosesTheGap)
{
    for (const box_answer answer : {box_answer::no, box_answer::yes}) {
        window_fixture f;
        f.start();
        three_airports(f);
        f.click("rm(2)");
        EXPECT_TRUE(f.find<QRadioButton>("rm(2)")->isChecked());
        EXPECT_FALSE(f.find<QPushButton>("Command1")->isEnabled());
        f.tk.expect_box("Do you want to erase sequence  2", answer);
        f.click_row(2);
        EXPECT_EQ(f.tk.boxes.back().caption, "Erase an airport sequence");
        EXPECT_EQ(f.tk.boxes.back().details, "Airport 02 ZZQA (Airport 2)");
        EXPECT_EQ(f.tk.boxes.back().icon, message_icon::question);
        EXPECT_EQ(f.tk.boxes.back().buttons, box_buttons::yes_no);
        if (answer == box_answer::yes) {
            EXPECT_EQ(f.window->statusBar()->currentMessage(), "Erase airport 02 ZZQA");
            EXPECT_EQ(f.cell(2, 6), "Airport 3");
            EXPECT_TRUE(f.cell(3, 6).isEmpty());
            EXPECT_TRUE(f.s.dirty);
        } else {
            EXPECT_EQ(f.cell(2, 6), "Airport 2");
            EXPECT_EQ(f.cell(3, 6), "Airport 3");
            EXPECT_FALSE(f.s.dirty);
        }
        f.click("rm(1)");
        EXPECT_TRUE(f.find<QPushButton>("Command1")->isEnabled());
    }
}

TEST(MainWindow, EmptyRowsDoNothingInEitherMode)
{
    window_fixture f;
    f.start();
    three_airports(f);
    f.click_row(10);
    f.click("rm(2)");
    f.click_row(75);
    EXPECT_TRUE(f.tk.boxes.empty());
    EXPECT_TRUE(f.tk.modal_windows.empty());
    EXPECT_EQ(f.cell(1, 6), "Airport 1");
}

TEST(MainWindow, ListClickWhileBusyDoesNothing)
{
    window_fixture f;
    f.start();
    three_airports(f);
    f.s.busy = true;
    f.click_row(1);
    EXPECT_TRUE(f.tk.modal_windows.empty());
}

TEST(MainWindow, AddAirportTakesTheFirstFreeSlot)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 2);
    test::put_example_airport(f.s.table, 3);
    int opened_for = 0;
    auto note_and_cancel = [&](QDialog& editor) {
        EXPECT_EQ(editor.objectName(), "airport");
        opened_for = f.s.current_airport;
        QTest::mouseClick(editor.findChild<QPushButton*>("SSCommand2(1)"), Qt::LeftButton);
    };
    f.tk.expect_modal(note_and_cancel);
    f.click("Command1");
    EXPECT_EQ(opened_for, 1);
    f.tk.expect_modal(note_and_cancel);
    f.click_row(3);
    EXPECT_EQ(opened_for, 3);

    f.s.table = test::full_table();
    opened_for = 0;
    f.click("Command1");  // no free slot: no editor (an unexpected one fails the test)
    EXPECT_EQ(opened_for, 0);
}

TEST(MainWindow, AboutBox)
{
    window_fixture f;
    f.folder.write("zeb.ini", "2Made by Ann\r\n");
    f.start();
    f.tk.expect_modal([&f](QDialog& about) {
        EXPECT_EQ(about.findChild<QLabel*>("about_title")->text(), "Zebrune v1.0");
        // One version line only.
        for (const QLabel* label : about.findChildren<QLabel*>())
            EXPECT_TRUE(label == about.findChild<QLabel*>("about_title") || !label->text().contains("v1.0"));
        const auto* notices = about.findChild<QListWidget*>("about_notices");
        ASSERT_EQ(notices->count(), 3);
        EXPECT_TRUE(notices->item(0)->text().contains("Qt"));
        EXPECT_TRUE(notices->item(1)->text().contains(QString::fromStdString(f.folder.path().string())));
        EXPECT_EQ(notices->item(2)->text(), "Credits: Made by Ann");
        EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
        QTest::mouseClick(about.findChild<QPushButton*>("about_ok"), Qt::LeftButton);
    });
    f.trigger("&About");
}

TEST(MainWindow, WarningPanelOkHidesIt)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 3);
    f.s.table.airport(3).runway(1) = runway_entry{};
    f.stand_in_assembler(test::log_writer("Compilation status: OK"));
    f.s.settings.scenery_folder = f.folder.path().string();
    f.window->save_file("MYAPT.ZEB", f.folder / "MYAPT.ZEB");
    auto* panel = f.find<QGroupBox>("ww");
    EXPECT_TRUE(panel->isVisible());
    // Its title stands inside its own frame, not on a row of the list.
    auto* frame = f.find<QFrame>("ww_frame");
    EXPECT_TRUE(frame->contentsRect().contains(panel->geometry()));
    auto* list = f.find<QListWidget>("List2");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Sequence: 03 - Description: Lakeside Field");
    EXPECT_EQ(f.find<QListWidget>("List1")->count(), 6);
    // The notice stands out: red and bold.
    auto* notice = f.find<QLabel>("ww_notice");
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(notice->font().bold());
    f.click("ww_ok");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(panel->isEnabled());
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// The window icon as it stands once a window has painted for the first
// time, drawn at 64 pixels.
QImage icon_after_first_paint()
{
    QApplication::setWindowIcon(QIcon());
    QWidget window;
    set_window_icon_after_first_paint(window);
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "read before the first paint";
    window.show();
    QCoreApplication::processEvents();  // shown and exposed
    window.repaint();
    QCoreApplication::processEvents();  // the icon, queued by the paint
    return QApplication::windowIcon().pixmap(64, 64).toImage();
}

// The program's drawing: the tile's sky blue at the top, the runway's grey
// near the bottom.
void expect_programs_icon(const QImage& icon)
{
    ASSERT_FALSE(icon.isNull()) << "the SVG icon engine is missing";
    const QColor sky = icon.pixelColor(32, 8);
    const QColor runway = icon.pixelColor(32, 56);
    EXPECT_GT(sky.blue(), sky.red() + 40);
    EXPECT_LT(std::abs(runway.red() - runway.blue()), 20);
    EXPECT_LT(runway.red(), 100);
}

TEST(ProgramIdentity, WindowsCarryTheProgramsIconAndDesktopEntry)
{
    set_program_identity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.zebrune.Zebrune");
    // The standard icons are made when first drawn, and are drawn.
    EXPECT_FALSE(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).isNull());
    expect_programs_icon(icon_after_first_paint());
}

TEST(ProgramIdentity, TheWindowIconIsTheProgramsOwnWhateverTheIconThemeHolds)
{
    // A desktop theme that holds another picture under the program's name:
    // the icon is not looked up there.
    test::temp_folder themes;
    std::filesystem::create_directories(themes / "planted/64x64/apps");
    themes.write("planted/index.theme",
                 "[Icon Theme]\nName=planted\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((themes / "planted/64x64/apps/org.zebrune.Zebrune.png").string()), "PNG"));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path().string())});
    QIcon::setThemeName("planted");
    const QImage icon = icon_after_first_paint();
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    expect_programs_icon(icon);
}

}  // namespace
}  // namespace zeb
