#include "toolkit/desktop_exec.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(DesktopExec, ExpandsLikeTheDesktop)
{
    struct row { QString exec; QStringList command; };
    const QString file = "/opt/my app/help/zebindex.htm";
    const row rows[] = {
        {"firefox %u", {"firefox", file}},
        {"env MOZ_ENABLE_WAYLAND=1 firefox %u", {"env", "MOZ_ENABLE_WAYLAND=1", "firefox", file}},
        {"\"/opt/Web Browser/browser\" --new-window %U", {"/opt/Web Browser/browser", "--new-window", file}},
        {"browser %f", {"browser", file}},
        {"browser %F --flag", {"browser", file, "--flag"}},
        {"browser", {"browser", file}},                                   // no field code: the file goes last
        {"browser %i %c %k %u", {"browser", "--icon", "web", "Web", "/apps/web.desktop", file}},
        {"browser --title=%c --url=%u", {"browser", "--title=Web", "--url=" + file}},
        {"browser %d %D %n %N %v %m %u", {"browser", file}},              // deprecated codes are dropped
        {"browser 100%% %u", {"browser", "100%", file}},
        {"\"b\\\\r \\\"q\\\" \\$x\" %u", {"b\\r \"q\" $x", file}},     // escapes inside quotes
        {"browser\\s--new %u", {"browser", "--new", file}},              // the key file's own \s is a blank
        {"\"a%ub\"", {"a%ub", file}},                                    // no field codes inside quotes
    };
    for (const row& r : rows) {
        const auto command = expand_exec({r.exec, "Web", "web", "/apps/web.desktop"}, file);
        ASSERT_TRUE(command.has_value()) << r.exec.toStdString();
        EXPECT_EQ(*command, r.command) << r.exec.toStdString();
    }
}

TEST(DesktopExec, MalformedLinesGiveNothing)
{
    for (const QString exec : {"\"browser %u", "browser %z", "browser %", "", "  ", "browser --x=%U"})
        EXPECT_FALSE(expand_exec({exec, {}, {}, {}}, "/f.htm").has_value()) << exec.toStdString();
}

TEST(DesktopExec, ReadsTheMainGroup)
{
    const desktop_entry entry = parse_desktop_entry(
        "[Desktop Entry]\nName=Web\nName[de]=Netz\nIcon=web\nExec=web %u\n[Desktop Action new]\nExec=web --new\n",
        "/apps/web.desktop");
    EXPECT_EQ(entry.exec, "web %u");
    EXPECT_EQ(entry.name, "Web");
    EXPECT_EQ(entry.icon, "web");
    EXPECT_EQ(entry.location, "/apps/web.desktop");
}

}  // namespace
}  // namespace zeb
