// Every path a window shows is in the system's own form: the toolkit's
// shown_path is scripted here to put "\" for each "/", as on Windows, and
// each window is looked at for the paths it shows.
#include "formats/project_file.h"
#include "support/example_table.h"
#include "support/scenery_files.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>

#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::in;
using test::window_fixture;

QString windows_form(const fs::path& path)
{
    return QString::fromStdString(path.string()).replace('/', '\\');
}

TEST(ShownPaths, TheSetupDialogShowsItsFoldersInTheSystemsForm)
{
    window_fixture f;
    f.folder.write("zeb.ini", "0/fs/Sim\r\n1/fs/Sim/Scenery\r\n2Me\r\n");
    f.start();
    f.tk.shown_separator = '\\';
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(in<QLabel>(d, "Label1")->text(), "\\fs\\Sim");
        EXPECT_EQ(in<QLabel>(d, "label2")->text(), "\\fs\\Sim\\Scenery");
        d.reject();
    });
    f.trigger("Program &Setup");
}

// What the folder fields show is not what is stored: the settings file and
// the data folder get the folders as the file system names them.
TEST(ShownPaths, TheSetupDialogStoresTheFoldersItShowsAsTheFileSystemNamesThem)
{
    window_fixture f;
    fs::create_directories(f.folder / "FS" / "Scenery");
    fs::create_directories(f.folder / "data");
    f.folder.write("zeb.ini", "0" + (f.folder / "FS").string() + "\r\n1 \r\n2Me\r\n");
    f.start();
    f.tk.shown_separator = '\\';
    QStringList remembered;
    QObject::connect(f.window.get(), &main_window::import_folder_chosen,
                     [&remembered](const QString& folder) { remembered << folder; });
    f.tk.expect_modal([&](QDialog& d) {
        for (const auto& [browse, folder] : {std::pair{"Brow(2)", f.folder / "FS" / "Scenery"}, {"Brow(3)", f.folder / "data"}}) {
            test::click_in(d, browse);
            auto* typed = in<QLineEdit>(d, "path_entry");
            typed->setText(QString::fromStdString(folder.string()));
            QTest::keyClick(typed, Qt::Key_Return);
            EXPECT_EQ(in<QLabel>(d, "Label6")->text(), windows_form(folder));
            f.tk.expect_box(browse == std::string("Brow(2)") ? "Caution - this folder doesn't have any BGL scenery files"
                                                             : "Caution - this folder doesn't have the open airport data's CSV files");
            test::click_in(d, "ok(0)");
        }
        EXPECT_EQ(in<QLabel>(d, "Label1")->text(), windows_form(f.folder / "FS"));
        EXPECT_EQ(in<QLabel>(d, "label2")->text(), windows_form(f.folder / "FS" / "Scenery"));
        EXPECT_EQ(in<QLabel>(d, "data_folder")->text(), windows_form(f.folder / "data"));
        test::click_in(d, "Command3D1");
    });
    f.trigger("Program &Setup");
    EXPECT_EQ(test::file_bytes(f.folder / "zeb.ini"),
              "0" + (f.folder / "FS").string() + "\r\n1" + (f.folder / "FS" / "Scenery").string() + "\r\n2Me\r\n");
    EXPECT_EQ(remembered, QStringList{QString::fromStdString((f.folder / "data").string())});
}

TEST(ShownPaths, TheAboutBoxShowsTheDataFolderInTheSystemsForm)
{
    window_fixture f;
    f.start();
    f.tk.shown_separator = '\\';
    f.tk.expect_modal([&](QDialog& about) {
        const auto* notices = about.findChild<QListWidget*>("about_notices");
        ASSERT_NE(notices, nullptr);
        EXPECT_TRUE(notices->item(1)->text().contains(windows_form(f.folder.path()) + "."))
            << notices->item(1)->text().toStdString();
        about.reject();
    });
    f.trigger("&About");
}

TEST(ShownPaths, TheSceneryFolderOverviewShowsItsFolderAndFilesInTheSystemsForm)
{
    window_fixture f;
    f.start();
    fs::create_directories(f.folder / "Scenery");
    f.folder.write("Scenery/A.bgl", test::bgl_of({{"ZZAA", "Alpha Field", "N46:00:00", "W072:00:00"}}));
    f.s.settings.scenery_folder = (f.folder / "Scenery").string();
    f.tk.shown_separator = '\\';
    f.tk.expect_modal([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("scenery_folders")->text(), "Folders: " + windows_form(f.folder / "Scenery"));
        auto* list = d.findChild<QTreeWidget*>("scenery_list");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(2), windows_form(f.folder / "Scenery" / "A.bgl"));
        EXPECT_EQ(list->topLevelItem(0)->toolTip(0), windows_form(f.folder / "Scenery" / "A.bgl"));
        d.reject();
    });
    f.trigger("Scenery f&older...");
}

TEST(ShownPaths, TheRecentProjectsShowTheirPathsInTheSystemsForm)
{
    QSettings("zebrune", "zebrune").remove("recent/files");
    window_fixture f;
    f.start();
    f.tk.shown_separator = '\\';
    airport_table table;
    test::put_example_airport(table, 1);
    write_project_file(table, f.folder / "ONE.ZEB");
    f.tk.expect_open(chosen_file{QString::fromStdString((f.folder / "ONE.ZEB").string()), "ONE.ZEB"});
    f.trigger("&Load file");
    auto* recent = f.window->findChild<QMenu*>("mnuRecent");
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->toolTip(), windows_form(f.folder / "ONE.ZEB"));
    fs::remove(f.folder / "ONE.ZEB");
    f.tk.expect_box(windows_form(f.folder / "ONE.ZEB") + " no longer exists; it was taken off the recent files.");
    recent->actions()[0]->trigger();
    QSettings("zebrune", "zebrune").remove("recent/files");
}

}  // namespace
}  // namespace zeb
