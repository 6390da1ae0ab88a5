#include "toolkit/path_label.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QListWidget>
#include <QTreeView>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::click_in;
using test::in;
using test::window_fixture;

QString label_text(QDialog& d, const QString& name)
{
    return in<QLabel>(d, name)->text();
}

// Clicks a folder of the folder tree once.
void click_folder(QDialog& d, const fs::path& folder)
{
    auto* tree = in<QTreeView>(d, "Dir1");
    // Open the parent folders as the user would, then click the folder's row.
    QModelIndex index = tree->model()->index(0, 0);
    for (const fs::path& part : folder.relative_path()) {
        tree->expand(index);
        const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0, index), Qt::DisplayRole,
                                                           QString::fromStdString(part.string()), 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << part;
        index = found.front();
    }
    tree->scrollTo(index);
    // The part of the row the user sees: a wide row runs past the viewport.
    const QRect place = tree->visualRect(index).intersected(tree->viewport()->rect());
    ASSERT_FALSE(place.isEmpty()) << folder;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
}

void open_setup(window_fixture& f, std::function<void(QDialog&)> inside)
{
    f.tk.expect_modal(std::move(inside));
    f.trigger("Program &Setup");
}

TEST(SetupDialog, OpensWithTheSettings)
{
    window_fixture f;
    f.folder.write("zeb.ini", "0/fs\r\n1/fs/Scenery\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "Defaults");
        EXPECT_EQ(d.windowTitle(), "ZEB program setup");
        EXPECT_EQ(label_text(d, "Label1"), "/fs");
        EXPECT_EQ(label_text(d, "label2"), "/fs/Scenery");
        EXPECT_EQ(in<QLineEdit>(d, "Text1")->text(), "Me");
        EXPECT_FALSE(in<QGroupBox>(d, "fr0")->isVisible());
        EXPECT_EQ(d.pos(), QPoint((f.window->width() - d.width()) / 2, (f.window->height() - d.height()) / 2));
        d.findChild<QAction*>("&Back")->trigger();
    });
}

TEST(SetupDialog, BrowseAndOkTakeTheFolderAsChosen)
{
    for (const bool with_bgl : {false, true}) {
        window_fixture f;
        fs::create_directories(f.folder / "FS" / "Scenery Mixed");
        if (with_bgl)
            f.folder.write("FS/Scenery Mixed/AIRPORTS.BGL", "x");
        f.folder.write("zeb.ini", "0 \r\n1" + (f.folder / "FS").string() + "\r\n2Me\r\n");
        f.start();
        open_setup(f, [&](QDialog& d) {
            click_in(d, "Brow(2)");
            EXPECT_TRUE(in<QGroupBox>(d, "fr0")->isVisible());
            EXPECT_TRUE(in<QListWidget>(d, "File1")->isVisible());
            EXPECT_FALSE(in<QComboBox>(d, "Drive1")->isVisible());
            EXPECT_EQ(label_text(d, "Label6").toStdString(), (f.folder / "FS").string());
            click_folder(d, f.folder / "FS" / "Scenery Mixed");
            EXPECT_EQ(label_text(d, "Label6").toStdString(), (f.folder / "FS" / "Scenery Mixed").string());
            EXPECT_EQ(in<QListWidget>(d, "File1")->count(), with_bgl ? 1 : 0);
            if (!with_bgl)
                f.tk.expect_box("Caution - this folder doesn't have any BGL scenery files");
            click_in(d, "ok(0)");
            EXPECT_FALSE(in<QGroupBox>(d, "fr0")->isVisible());
            EXPECT_EQ(label_text(d, "label2").toStdString(), (f.folder / "FS" / "Scenery Mixed").string());
            click_in(d, "Command3D1");
        });
        EXPECT_FALSE(f.s.dirty);  // settings are no part of the project
        // The capital letters reach the settings file.
        EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"),
                  "0 \r\n1" + (f.folder / "FS" / "Scenery Mixed").string() + "\r\n2Me\r\n");
    }
}

TEST(SetupDialog, TheOpenDataFolderIsShownAndChangedThere)
{
    for (const bool saved : {false, true}) {
        window_fixture f;
        fs::create_directories(f.folder / "data");
        f.folder.write("data/airports.csv", "id\n");
        f.start();
        f.window->set_import_folder("/old/data");
        QStringList remembered;
        QObject::connect(f.window.get(), &main_window::import_folder_chosen,
                         [&remembered](const QString& folder) { remembered << folder; });
        open_setup(f, [&](QDialog& d) {
            EXPECT_EQ(label_text(d, "data_folder"), "/old/data");
            click_in(d, "Brow(3)");
            auto* typed = in<QLineEdit>(d, "path_entry");
            typed->setText(QString::fromStdString((f.folder / "data").string()));
            QTest::keyClick(typed, Qt::Key_Return);
            EXPECT_EQ(in<QListWidget>(d, "File1")->count(), 1);  // the CSV files are listed
            click_in(d, "ok(0)");
            EXPECT_EQ(label_text(d, "data_folder").toStdString(), (f.folder / "data").string());
            if (saved)
                click_in(d, "Command3D1");
            else
                d.findChild<QAction*>("&Back")->trigger();
        });
        const QString now = saved ? QString::fromStdString((f.folder / "data").string()) : QString("/old/data");
        EXPECT_EQ(f.window->import_folder(), now);
        EXPECT_EQ(remembered, saved ? QStringList{now} : QStringList{});
    }
}

#ifndef _WIN32  // the home folder set by HOME, where Windows takes the user's profile
TEST(SetupDialog, ProgramCautionAndAMissingStoredFolder)
{
    window_fixture f;
    test::temp_folder home;
    const std::string old_home = qEnvironmentVariable("HOME").toStdString();
    setenv("HOME", home.path().c_str(), 1);
    for (const std::string stored : {"/no/such/folder", " "}) {
        f.folder.write("zeb.ini", "0" + stored + "\r\n");
        if (!f.window)
            f.start();
        f.s.settings.sim_folder = stored;
        open_setup(f, [&](QDialog& d) {
            click_in(d, "Brow(1)");
            // The tree opens at the user's home, and Label6 says so.
            EXPECT_EQ(label_text(d, "Label6").toStdString(), home.path().string());
            EXPECT_EQ(qobject_cast<QTreeView*>(in<QTreeView>(d, "Dir1"))->currentIndex().data().toString().toStdString(),
                      home.path().filename().string());
            f.tk.expect_box("Caution - this folder doesn't have any programs");
            click_in(d, "ok(0)");
            EXPECT_EQ(label_text(d, "Label1").toStdString(), home.path().string());
            d.findChild<QAction*>("&Back")->trigger();
        });
    }
    setenv("HOME", old_home.c_str(), 1);
}
#endif

TEST(SetupDialog, ChoosingAFolderLeavesTheProjectSaved)
{
    window_fixture f;
    f.folder.write("zeb.ini", "1/fs\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        click_in(d, "Brow(2)");
        click_in(d, "ok(1)");
        EXPECT_EQ(label_text(d, "label2"), "/fs");
        EXPECT_FALSE(in<QGroupBox>(d, "fr0")->isVisible());
        d.findChild<QAction*>("&Back")->trigger();
    });
    EXPECT_FALSE(f.s.dirty);
    f.trigger("&New file");  // no unsaved-work question
    EXPECT_TRUE(f.tk.boxes.empty());
}

TEST(SetupDialog, BackDropsEveryChange)
{
    window_fixture f;
    fs::create_directories(f.folder / "other");
    f.folder.write("zeb.ini", "0 \r\n1/old\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        click_in(d, "Brow(2)");
        click_folder(d, f.folder / "other");
        f.tk.expect_box("");
        click_in(d, "ok(0)");
        in<QLineEdit>(d, "Text1")->setText("Someone else");
        d.findChild<QAction*>("&Back")->trigger();
    });
    EXPECT_EQ(f.s.settings.scenery_folder, "/old");
    EXPECT_EQ(f.s.settings.credits, "Me");
    EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"), "0 \r\n1/old\r\n2Me\r\n");
    open_setup(f, [&](QDialog& d) {
        EXPECT_EQ(label_text(d, "label2"), "/old");
        d.reject();
    });
}

TEST(SetupDialog, LongPathsStayReadableAndTheDialogKeepsItsSize)
{
    window_fixture f;
    const std::string deep = "/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/Scenery";
    f.folder.write("zeb.ini", "0" + deep + "\r\n1" + deep + "/World\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        d.show();
        const QSize before = d.size();
        auto* shown = in<path_label>(d, "label2");
        EXPECT_EQ(shown->text().toStdString(), deep + "/World");
        EXPECT_EQ(shown->toolTip().toStdString(), deep + "/World");
        EXPECT_TRUE(shown->shown_text().contains(QChar(0x2026)));  // cut in the middle
        EXPECT_TRUE(shown->shown_text().endsWith("Scenery/World"));
        EXPECT_TRUE(shown->shown_text().startsWith("/aaa"));
        click_in(d, "Brow(2)");
        EXPECT_EQ(d.size(), before);
        const QRect screen = d.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().width() << "x" << d.frameGeometry().height();
        click_in(d, "ok(1)");
        EXPECT_EQ(d.size(), before);
        d.reject();
    });
}

TEST(SetupDialog, DeepFoldersKeepTheirWholeNamesInTheTree)
{
    window_fixture f;
    const fs::path deep = f.folder / "Simulator" / "Addon Scenery" / "Silverlake Regional Airport and Surroundings" / "scenery";
    fs::create_directories(deep);
    f.folder.write("zeb.ini", "0 \r\n1" + deep.string() + "\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        d.show();
        click_in(d, "Brow(2)");
        auto* tree = in<QTreeView>(d, "Dir1");
        ASSERT_EQ(tree->currentIndex().data().toString(), "scenery");
        // Every opened folder's row has room for its icon and whole name.
        int widest_end = 0;
        for (QModelIndex row = tree->currentIndex(); row.isValid(); row = row.parent()) {
            const int needed = tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(row.data().toString());
            EXPECT_GE(tree->visualRect(row).width(), needed) << row.data().toString().toStdString();
            widest_end = std::max(widest_end, tree->horizontalScrollBar()->value() + tree->visualRect(row).left() + needed);
        }
        // Deeper than the tree is wide (by the fixture's own folders, whatever
        // else the temporary folder holds), it scrolls sideways.
        ASSERT_GT(widest_end, tree->viewport()->width());
        EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
        d.reject();
    });
}

TEST(SetupDialog, SaveDefaultsWithEmptyCredits)
{
    window_fixture f;
    f.folder.write("zeb.ini", "0/fs\r\n1/sc\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        in<QLineEdit>(d, "Text1")->setText("");
        click_in(d, "Command3D1");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"), "0/fs\r\n1/sc\r\n2\r\n");
    EXPECT_EQ(f.s.settings.credits, "");
    EXPECT_FALSE(f.s.dirty);
}

TEST(SetupDialog, AtFirstStartItShowsWhatTheNewSettingsFileHoldsAndSaveDefaultsKeepsIt)
{
    window_fixture f;
    f.start();  // no zeb.ini: this start writes it
    open_setup(f, [&](QDialog& d) {
        EXPECT_EQ(in<QLineEdit>(d, "Text1")->text(), "Scenery made by me");
        click_in(d, "Command3D1");
    });
    EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"), "0 \r\n1 \r\n2Scenery made by me\r\n");
}

TEST(SetupDialog, EnterInTheCreditsBoxInsertsNothing)
{
    window_fixture f;
    f.folder.write("zeb.ini", "2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        auto* credits = in<QLineEdit>(d, "Text1");
        credits->setFocus();
        QTest::keyClick(credits, Qt::Key_Return);
        QTest::keyClicks(credits, "!");
        EXPECT_EQ(credits->text(), "Me!");
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
}

TEST(SetupDialog, SettingsFileThatCannotBeWritten)
{
    window_fixture f;
    const fs::path ini = f.folder.write("zeb.ini", "0/fs\r\n1/sc\r\n2Me\r\n");
    f.start();
    fs::permissions(ini, fs::perms::owner_read);
    open_setup(f, [&](QDialog& d) {
        in<QLineEdit>(d, "Text1")->setText("New credits");
        f.tk.expect_box(test::error_box_text("Path/File access error", ini.string() + " is marked read-only", 75));
        click_in(d, "Command3D1");
        EXPECT_TRUE(d.isVisible());
        d.findChild<QAction*>("&Back")->trigger();
    });
    EXPECT_EQ(test::file_bytes(ini), "0/fs\r\n1/sc\r\n2Me\r\n");
    EXPECT_EQ(f.s.settings.credits, "Me");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

TEST(SetupDialog, AFolderMayBeTypedOrPasted)
{
    window_fixture f;
    fs::create_directories(f.folder / "FS" / "Scenery Typed");
    f.start();
    open_setup(f, [&](QDialog& d) {
        click_in(d, "Brow(2)");
        auto* typed = in<QLineEdit>(d, "path_entry");
        typed->setText(QString::fromStdString((f.folder / "FS" / "Scenery Typed").string()));
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(label_text(d, "Label6").toStdString(), (f.folder / "FS" / "Scenery Typed").string());
        EXPECT_TRUE(typed->text().isEmpty());

        typed->setText("/no/such/folder");
        f.tk.expect_box("There is no folder /no/such/folder");
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(label_text(d, "Label6").toStdString(), (f.folder / "FS" / "Scenery Typed").string());
        EXPECT_TRUE(in<QGroupBox>(d, "fr0")->isVisible());  // Enter did not close the browser
        d.findChild<QAction*>("&Back")->trigger();
    });
}

}  // namespace
}  // namespace zeb
