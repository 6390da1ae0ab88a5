#include "app/help_launcher.h"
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

    explicit desktop_fixture(const std::string& browser_exec = {}, const std::string& field_code = " %u")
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
                      + field_code + "\nMimeType=text/html;\n");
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

TEST(HelpLauncher, StartsAWrappedBrowserWithItsArguments)
{
    window_fixture f;
    f.start();
    fs::create_directories(f.folder / "Web Browser");
    const fs::path browser = f.folder.write("Web Browser/browser",
                                            "#!/bin/sh\nprintf '%s\\n' \"$ZEB_MARK\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    fs::permissions(browser, fs::perms::owner_all);
    desktop_fixture desktop("env ZEB_MARK=wrapped \"" + browser.string() + "\" --new-window", " %U");
    f.trigger("&Help");
    EXPECT_TRUE(f.tk.boxes.empty());
    EXPECT_EQ(test::file_bytes(f.folder / "Web Browser" / "args.txt"),
              "wrapped\n--new-window\n" + (f.folder / "help" / "zebindex.htm").string() + "\n");
}

TEST(HelpLauncher, BrowserThatEndsAtOnceWithAFailure)
{
    window_fixture f;
    f.start();
    const fs::path browser = f.folder.write("failing", "#!/bin/sh\nexit 3\n");
    fs::permissions(browser, fs::perms::owner_all);
    desktop_fixture desktop(browser.string());
    f.tk.expect_box("Web Page not Opened");
    f.trigger("&Help");
    EXPECT_EQ(f.tk.boxes.back().caption, "Loading help Failed");
}

TEST(HelpLauncher, EntryThatCannotBeExpandedGoesToTheOpener)
{
    window_fixture f;
    f.start();
    desktop_fixture desktop("\"unclosed");
    // A stand-in opener first on the search path.
    fs::create_directories(f.folder / "bin");
    const fs::path opener = f.folder.write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(opener, fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((f.folder / "bin").string() + ":" + old_path).c_str(), 1);
    f.trigger("&Help");
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_TRUE(f.tk.boxes.empty());
    ASSERT_EQ(f.tk.started.size(), 1U);
    EXPECT_EQ(f.tk.started[0], QStringList({QString::fromStdString(opener.string()),
                                            QString::fromStdString((f.folder / "help" / "zebindex.htm").string())}));
}

TEST(HelpLauncher, NoBrowserRegistered)
{
    window_fixture f;
    f.start();
    desktop_fixture desktop;
    f.tk.expect_box("Could not find associated Browser");
    f.trigger("&Help");
    EXPECT_EQ(f.tk.boxes.back().caption, "Browser Not Found, help is available in HTML format only");
    EXPECT_EQ(f.tk.boxes.back().icon, message_icon::exclamation);
    // Where the pages are, to open them by hand.
    const QString help = QString::fromStdString((f.folder / "help").string());
    EXPECT_EQ(f.tk.boxes.back().details, "The help pages are in " + help + "; open " + help + "/zebindex.htm in a web browser.");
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
    EXPECT_EQ(f.tk.boxes.back().icon, message_icon::exclamation);
    EXPECT_FALSE(fs::exists(f.folder / "temphtm.HTM"));
}

// Windows's way: the shell is asked to open the index, given as one path
// in the system's own form (here forced to backslashes), and the shell's
// answer picks the message; no program is started and no desktop entry read.
TEST(HelpLauncher, TheSystemShellOpensTheIndexGivenAsOnePath)
{
    struct shell_case {
        document_opening answer;
        const char* box;  // empty: none
        const char* caption;
    };
    for (const shell_case c : {shell_case{document_opening::opened, "", ""},
                               {document_opening::no_program, "Could not find associated Browser",
                                "Browser Not Found, help is available in HTML format only"},
                               {document_opening::failed, "Web Page not Opened", "Loading help Failed"}}) {
        window_fixture f;
        f.start();
        desktop_fixture desktop(stand_in_browser(f.folder, true));
        f.tk.shown_separator = '\\';
        f.tk.document_answer = c.answer;
        if (*c.box)
            f.tk.expect_box(c.box);
        open_help(*f.window, help_opening::system_shell);
        const QString help = QString::fromStdString((f.folder / "help").string()).replace('/', '\\');
        EXPECT_EQ(f.tk.opened_documents, std::vector<QString>{help + "\\zebindex.htm"});
        EXPECT_TRUE(f.tk.started.empty());
        if (*c.box) {
            ASSERT_EQ(f.tk.boxes.size(), 1U);
            EXPECT_EQ(f.tk.boxes.back().caption, c.caption);
            EXPECT_EQ(f.tk.boxes.back().details,
                      "The help pages are in " + help + "; open " + help + "\\zebindex.htm in a web browser.");
        } else {
            EXPECT_TRUE(f.tk.boxes.empty());
        }
        EXPECT_FALSE(fs::exists(f.folder / "temphtm.HTM"));
    }
}

}  // namespace
}  // namespace zeb
