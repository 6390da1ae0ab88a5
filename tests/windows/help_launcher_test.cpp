#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace zeb {
namespace {

using test::window_fixture;

// XDG folders of the test's own, with a stand-in browser registered for
// text/html when `browser_exec` is given.
struct desktop_fixture {
    test::temp_folder xdg;

    explicit desktop_fixture(const std::string& browser_exec = {})
    {
        fs::create_directories(xdg / "data" / "applications");
        fs::create_directories(xdg / "config");
        fs::create_directories(xdg / "dirs");
        setenv("XDG_DATA_HOME", (xdg / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (xdg / "config").c_str(), 1);
        setenv("XDG_DATA_DIRS", (xdg / "dirs").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (xdg / "dirs").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("DESKTOP_SESSION");
        if (browser_exec.empty())
            return;
        xdg.write("data/applications/zebtest-browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + browser_exec
                      + " %u\nMimeType=text/html;\n");
        xdg.write("config/mimeapps.list", "[Default Applications]\ntext/html=zebtest-browser.desktop\n");
    }
};

std::string stand_in_browser(const test::temp_folder& folder, bool executable)
{
    const fs::path path = folder.write("browser", "#!/bin/sh\nexit 0\n");
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return path.string();
}

TEST(HelpLauncher, StartsTheBrowserWithTheIndex)
{
    window_fixture f;
    f.start();
    desktop_fixture desktop(stand_in_browser(f.folder, true));
    f.trigger("&Help");
    ASSERT_EQ(f.tk.started.size(), 1U);
    EXPECT_EQ(f.tk.started[0][0].toStdString(), (f.folder / "browser").string());
    EXPECT_EQ(f.tk.started[0][1].toStdString(), (f.folder / "help" / "zebindex.htm").string());
    EXPECT_TRUE(f.tk.boxes.empty());
    EXPECT_FALSE(fs::exists(f.folder / "temphtm.HTM"));
}

TEST(HelpLauncher, NoBrowserRegistered)
{
    window_fixture f;
    f.start();
    desktop_fixture desktop;
    f.tk.expect_box("Could not find associated Browser");
    f.trigger("&Help");
    EXPECT_EQ(f.tk.boxes.back().caption, "Browser Not Found, help is available in HTML format only");
    EXPECT_EQ(f.tk.boxes.back().icon, box_icon::exclamation);
    EXPECT_TRUE(f.tk.started.empty());
    EXPECT_FALSE(fs::exists(f.folder / "temphtm.HTM"));
}

TEST(HelpLauncher, BrowserThatCannotStart)
{
    window_fixture f;
    f.start();
    desktop_fixture desktop(stand_in_browser(f.folder, false));
    f.tk.expect_box("Web Page not Opened");
    f.trigger("&Help");
    EXPECT_EQ(f.tk.boxes.back().caption, "Loading help Failed");
    EXPECT_EQ(f.tk.boxes.back().icon, box_icon::exclamation);
    EXPECT_FALSE(fs::exists(f.folder / "temphtm.HTM"));
}

}  // namespace
}  // namespace zeb
