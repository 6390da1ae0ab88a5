#include "app/import_window.h"
#include "assembler/assemble.h"
#include "support/example_table.h"
#include "support/window_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::click_in;
using test::in;
using test::window_fixture;

const QString data_folder = QString::fromStdString(test::fixture("opendata/fixtures/airport_data").string());

// The folder the import remembers, in the tests' own settings.
QVariant remembered_folder()
{
    return QSettings("zebrune", "zebrune").value("import/data_folder");
}

TEST(ImportWindow, FromTheSearchToASavedBgl)
{
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    window_fixture f;
    f.start();
    f.real_assembler();
    fs::create_directory(f.folder / "scenery");
    f.s.settings.scenery_folder = (f.folder / "scenery").string();
    test::put_example_airport(f.s.table, 1);  // the import takes the first free slot: 2
    f.window->show_data();
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "import");
        EXPECT_TRUE(in<QLabel>(d, "import_status")->text().contains("ourairports.com/data"));
        f.tk.expect_folder(data_folder);
        click_in(d, "data_browse");
        EXPECT_TRUE(in<QLabel>(d, "import_status")->text().startsWith("5 airports, airports.csv of "));
        EXPECT_TRUE(in<QLabel>(d, "import_status")->text().endsWith(" airports.csv: 1 malformed row was skipped, the first on line 6."));
        QTest::keyClicks(in<QLineEdit>(d, "import_search"), "lodz");
        auto* results = in<QTreeWidget>(d, "import_results");
        ASSERT_EQ(results->topLevelItemCount(), 1);
        EXPECT_EQ(results->topLevelItem(0)->text(0), "XLOD");
        EXPECT_EQ(results->topLevelItem(0)->text(1), "Łódź Test Field");
        // Enter imports: the message of what was left out, then the editor for review.
        f.tk.expect_box("Imported into sequence 2. Left out:\r\n- the airport's elevation (none given)");
        f.tk.expect_modal([&](QDialog& editor) {
            EXPECT_EQ(editor.objectName(), "airport");
            EXPECT_EQ(in<QLineEdit>(editor, "Text1(7)")->text(), "Lódz Test Field");
            EXPECT_EQ(in<QLineEdit>(editor, "degrees(0)")->text(), "51");
            click_in(editor, "SSCommand2(0)");  // Verify and exit
        });
        QTest::keyClick(in<QLineEdit>(d, "import_search"), Qt::Key_Return);
    });
    f.trigger("&Import airport...");
    EXPECT_TRUE(f.s.dirty);
    EXPECT_EQ(remembered_folder().toString(), data_folder);
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    EXPECT_EQ(f.cell(2, 6), "Lódz Test Field");
    EXPECT_EQ(f.s.table.airport(2).runway(2).runway_number, 25);

    f.tk.expect_save(chosen_file{QString::fromStdString((f.folder / "MYAPT.ZEB").string()), "MYAPT.ZEB"});
    f.trigger("&Save file");
    std::ostringstream out, err;
    ASSERT_EQ(scasm::run_scasm({"--dump", (f.folder / "scenery" / "MYAPT.bgl").string()}, f.folder.path(), out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("ICAO_ID( XLOD )"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("NameEntry( AIRPORT 02 \"L\xF3" "dz Test Field\" )"), std::string::npos) << out.str();
}

TEST(ImportWindow, AFullTableImportsNothing)
{
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    window_fixture f;
    f.start();
    f.s.table = test::full_table();
    f.tk.expect_modal([&](QDialog& d) {
        f.tk.expect_folder(data_folder);
        click_in(d, "data_browse");
        EXPECT_TRUE(in<QLabel>(d, "import_status")->text().endsWith("The table is full: erase an airport to import another."));
        QTest::keyClicks(in<QLineEdit>(d, "import_search"), "zzqa");
        EXPECT_FALSE(in<QPushButton>(d, "import_ok")->isEnabled());
        d.reject();
    });
    f.trigger("&Import airport...");
    EXPECT_FALSE(f.s.dirty);
    QSettings("zebrune", "zebrune").remove("import/data_folder");
}

TEST(ImportWindow, TheMessageNamesWhatWasLeftOutAndWhatToKnow)
{
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    window_fixture f;
    f.start();
    f.tk.expect_modal([&](QDialog& d) {
        f.tk.expect_folder(QString::fromStdString(test::fixture("opendata/fixtures/real_cases").string()));
        click_in(d, "data_browse");
        QTest::keyClicks(in<QLineEdit>(d, "import_search"), "long ident");
        f.tk.expect_box("Imported into sequence 1. Left out:\r\n"
                        "- the ICAO ID: no code fits its 6 characters (ident US-8145)\r\n"
                        "- ATIS 115.7 MHz is outside 118\u2013" "137 MHz (a VOR broadcast) and was left out\r\n"
                        "- runway 09L/27R (closed)\r\n"
                        "- a runway without end data (no ident, no position; id 13 of runways.csv)");
        f.tk.expect_modal([&](QDialog& editor) { click_in(editor, "SSCommand2(0)"); });
        QTest::keyClick(in<QLineEdit>(d, "import_search"), Qt::Key_Return);
    });
    f.trigger("&Import airport...");
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    EXPECT_EQ(f.cell(1, 6), "Long Ident Field");
    EXPECT_EQ(f.cell(1, 5), "W072d06m00.0000");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

TEST(ImportWindow, CancelInTheReviewUndoesTheImport)
{
    window_fixture f;
    f.start();
    test::put_example_airport(f.s.table, 1);
    f.window->show_data();
    const airport_table before = f.s.table;
    f.tk.expect_modal([&](QDialog& d) {
        f.tk.expect_folder(data_folder);
        test::click_in(d, "data_browse");
        QTest::keyClicks(test::in<QLineEdit>(d, "import_search"), "lodz");
        f.tk.expect_box("Imported into sequence 2. Left out:\r\n- the airport's elevation (none given)");
        f.tk.expect_modal([&](QDialog& editor) {
            EXPECT_TRUE(f.s.table.airport(2).used());
            test::click_in(editor, "SSCommand2(1)");  // Cancel
        });
        QTest::keyClick(test::in<QLineEdit>(d, "import_search"), Qt::Key_Return);
    });
    f.trigger("&Import airport...");
    QSettings("zebrune", "zebrune").remove("import/data_folder");
    for (int slot = 1; slot <= airport_slots; ++slot)  // the transfer slot keeps the editor's last position
        EXPECT_EQ(f.s.table.airport(slot), before.airport(slot)) << slot;
    EXPECT_TRUE(f.cell(2, 6).isEmpty());
    EXPECT_FALSE(f.s.dirty);
    EXPECT_EQ(f.find<QAction>("&Redo")->text(), "Redo Import airport XLOD");
}

}  // namespace
}  // namespace zeb
