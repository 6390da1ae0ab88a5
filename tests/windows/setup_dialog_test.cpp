#include "support/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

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

// Activates an entry of the folder list, as a double click does.
void enter_folder(QDialog& d, const QString& entry)
{
    auto* list = in<QListWidget>(d, "Dir1");
    const auto items = list->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << entry.toStdString();
    emit list->itemActivated(items.front());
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

TEST(SetupDialog, BrowseAndOkTakeTheFolderInLowerCase)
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
            enter_folder(d, "Scenery Mixed");
            EXPECT_EQ(label_text(d, "Label6").toStdString(), (f.folder / "FS" / "Scenery Mixed").string());
            EXPECT_EQ(in<QListWidget>(d, "File1")->count(), with_bgl ? 1 : 0);
            if (!with_bgl)
                f.tk.expect_box("Caution - this folder doesn't have any BGL scenery files files");
            click_in(d, "ok(0)");
            EXPECT_FALSE(in<QGroupBox>(d, "fr0")->isVisible());
            EXPECT_EQ(label_text(d, "label2").toStdString(),
                      QString::fromStdString((f.folder / "FS" / "Scenery Mixed").string()).toLower().toStdString());
            d.findChild<QAction*>("&Back")->trigger();
        });
        EXPECT_TRUE(f.s.dirty);
    }
}

TEST(SetupDialog, ProgramCautionAndAMissingStoredFolder)
{
    window_fixture f;
    f.folder.write("zeb.ini", "0/no/such/folder\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        click_in(d, "Brow(1)");
        EXPECT_EQ(label_text(d, "Label6"), "/no/such/folder");
        // The list stays at the folder it showed before: the program folder.
        EXPECT_EQ(in<QListWidget>(d, "Dir1")->count() > 0, true);
        f.tk.expect_box("Caution - this folder doesn't have any programs");
        click_in(d, "ok(0)");
        EXPECT_EQ(label_text(d, "Label1"), "/no/such/folder");
        d.findChild<QAction*>("&Back")->trigger();
    });
}

TEST(SetupDialog, CancelMarksTheWorkUnsaved)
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
    EXPECT_TRUE(f.s.dirty);
    f.tk.expect_box("Work has not been saved\r\nDo you want to continue?", box_answer::no);
    f.trigger("&New file");
}

TEST(SetupDialog, BackDropsEveryChange)
{
    window_fixture f;
    fs::create_directories(f.folder / "other");
    f.folder.write("zeb.ini", "0 \r\n1/old\r\n2Me\r\n");
    f.start();
    open_setup(f, [&](QDialog& d) {
        click_in(d, "Brow(2)");
        in<QListWidget>(d, "Dir1")->setCurrentRow(0);
        enter_folder(d, "other");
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
        f.tk.expect_box("The following Error occurred:\r\n\r\nPath/File access error\r\nNumber: 75");
        click_in(d, "Command3D1");
        EXPECT_TRUE(d.isVisible());
        d.findChild<QAction*>("&Back")->trigger();
    });
    EXPECT_EQ(test::file_bytes(ini), "0/fs\r\n1/sc\r\n2Me\r\n");
    EXPECT_EQ(f.s.settings.credits, "Me");
}

}  // namespace
}  // namespace zeb
