#include "scenery/scasm_source.h"
#include "support/example_table.h"
#include "support/scoped_environment.h"
#include "support/window_fixture.h"

#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace zeb {
namespace {

// Every file below a folder, by its path.
std::vector<fs::path> files_below(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The variables that name the user's folders, and the program's folder in
// them.
#ifdef _WIN32
constexpr const char* config_variable = "APPDATA";
constexpr const char* state_variable = "LOCALAPPDATA";
constexpr const char* home_variable = "USERPROFILE";
constexpr const char* own_folder = "Zebrune";
#else
constexpr const char* config_variable = "XDG_CONFIG_HOME";
constexpr const char* state_variable = "XDG_STATE_HOME";
constexpr const char* home_variable = "HOME";
constexpr const char* own_folder = "zebrune";
#endif

// A prefix laid out as an install lays it: the programs in bin, the help
// in share/zebrune; the user's folders elsewhere, named by their variables.
struct installed_prefix {
    test::temp_folder folder;
    fs::path prefix = folder / "usr";
    fs::path config = folder / "home" / "config";
    fs::path state = folder / "home" / "state";
    test::scoped_environment environment;

    installed_prefix()
    {
        fs::create_directories(prefix / "bin");
        fs::copy_file(ZEB_SCASM, prefix / "bin" / program_folders::assembler_name);
        fs::create_directories(prefix / "share" / "zebrune" / "help");
        std::ofstream(prefix / "share" / "zebrune" / "help" / "zebindex.htm") << "<html></html>";
        environment.set(config_variable, config.string());
        environment.set(state_variable, state.string());
    }
};

TEST(InstalledLayout, SettingsAndTemporaryFilesAreTheUsersAndASaveWritesTheBgl)
{
    installed_prefix p;
    const std::vector<fs::path> before = files_below(p.prefix);
    test::scripted_toolkit tk;
    session s(locate_program_folders(p.prefix / "bin"));
    main_window window(s, tk);
    install_windows(window);
    window.show();
    EXPECT_TRUE(fs::exists(p.config / own_folder / "zeb.ini"));
    EXPECT_TRUE(tk.boxes.empty());

    fs::create_directories(p.folder / "scenery");
    s.settings.scenery_folder = (p.folder / "scenery").string();
    test::put_example_airport(s.table, 1);
    fs::create_directories(p.folder / "home" / "projects");
    const fs::path project = p.folder / "home" / "projects" / "MYAPT.ZEB";
    tk.expect_save(chosen_file{QString::fromStdString(project.string()), "MYAPT.ZEB"});
    window.findChild<QAction*>("&Save file")->trigger();
    ASSERT_FALSE(tk.save_dialogs.empty());
    EXPECT_EQ(tk.save_dialogs.front().folder.toStdString(), std::string(std::getenv(home_variable)));
    EXPECT_TRUE(fs::exists(project));
    EXPECT_TRUE(fs::exists(p.folder / "scenery" / "MYAPT.bgl"));
    for (const auto& b : tk.boxes)
        ADD_FAILURE() << "unexpected box: " << b.text.toStdString();
    // The source and the log came and went in the state folder; the prefix
    // holds what it held.
    EXPECT_TRUE(fs::is_directory(p.state / own_folder));
    EXPECT_FALSE(fs::exists(p.state / own_folder / "temp.&&&"));
    EXPECT_FALSE(fs::exists(p.state / own_folder / "scaerror.log"));
    EXPECT_EQ(files_below(p.prefix), before);

    // The next dialog starts where the project went; one opened from
    // elsewhere moves the start there.
    tk.expect_save(std::nullopt);
    window.findChild<QAction*>("Save file &as...")->trigger();
    EXPECT_EQ(fs::path(tk.save_dialogs.back().folder.toStdString()), project.parent_path());
    fs::create_directories(p.folder / "elsewhere");
    fs::copy_file(project, p.folder / "elsewhere" / "OTHER.ZEB");
    window.open_project_argument(QString::fromStdString((p.folder / "elsewhere" / "OTHER.ZEB").string()));
    tk.expect_open(std::nullopt);
    window.findChild<QAction*>("&Load file")->trigger();
    EXPECT_EQ(fs::path(tk.open_dialogs.back().folder.toStdString()), p.folder / "elsewhere");
}

TEST(InstalledLayout, TheAboutBoxNamesTheSharedFolder)
{
    installed_prefix p;
    test::scripted_toolkit tk;
    session s(locate_program_folders(p.prefix / "bin"));
    main_window window(s, tk);
    window.show();
    bool shown = false;
    tk.expect_modal([&](QDialog& about) {
        const auto* notices = about.findChild<QListWidget*>("about_notices");
        ASSERT_NE(notices, nullptr);
        EXPECT_TRUE(notices->item(1)->text().contains(QString::fromStdString((p.prefix / "share" / "zebrune").string())))
            << notices->item(1)->text().toStdString();
        shown = true;
        about.accept();
    });
    window.findChild<QAction*>("&About")->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace zeb
