#include "formats/settings_file.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "edit/session.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace zeb {
namespace {

TEST(SettingsFile, ParsesLines)
{
    struct row { const char* bytes; settings expected; };
    const row rows[] = {
        {"0 \r\n1 \r\n2Scenery made by me\r\n", {" ", " ", "Scenery made by me"}},
        {"2My credits\r\n0C:\\FS\r\n", {"C:\\FS", "", "My credits"}},
        {"1\r\nXignored\r\n\r\n0a\r\n", {"a", "", ""}},
        {"0first\r\n0second\r\n", {"second", "", ""}},
        {"0cr only\r1lf only\n2last", {"cr only", "lf only", "last"}},
        {"0  blanks kept  \r\n", {"  blanks kept  ", "", ""}},
        {"", {"", "", ""}},
    };
    for (const row& r : rows)
        EXPECT_EQ(parse_settings(r.bytes), r.expected) << r.bytes;
}

TEST(SettingsFile, WritesThreeLines)
{
    test::temp_folder folder;
    write_settings_file(folder / "zeb.ini", {"/fs", " ", ""});
    EXPECT_EQ(test::file_bytes(folder / "zeb.ini"), "0/fs\r\n1 \r\n2\r\n");
}

TEST(SettingsFile, FirstStartCreatesDefaultsAndGoesOnWithThem)
{
    test::temp_folder folder;
    const startup_settings first = read_settings_at_startup(folder.path());
    EXPECT_TRUE(first.created);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.values, (settings{" ", " ", "Scenery made by me"}));
    EXPECT_EQ(test::file_bytes(folder / "zeb.ini"), "0 \r\n1 \r\n2Scenery made by me\r\n");

    const startup_settings second = read_settings_at_startup(folder.path());
    EXPECT_FALSE(second.created);
    EXPECT_EQ(second.values, (settings{" ", " ", "Scenery made by me"}));
}

TEST(SettingsFile, EmptyFileAndFailures)
{
    test::temp_folder folder;
    folder.write("zeb.ini", "");
    const startup_settings empty = read_settings_at_startup(folder.path());
    EXPECT_FALSE(empty.error);
    EXPECT_EQ(empty.values, settings{});

    test::temp_folder unreadable;
    fs::create_directory(unreadable / "zeb.ini");
    const startup_settings failed = read_settings_at_startup(unreadable.path());
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->number(), 75);

    const startup_settings no_folder = read_settings_at_startup(folder / "missing");
    ASSERT_TRUE(no_folder.error);
    EXPECT_EQ(no_folder.error->number(), 76);
}

// What a command-line run reads: the file's settings when it can be read,
// the empty settings when it is missing or cannot be read, and no file made.
TEST(SettingsFile, ReadIfPresent)
{
    test::temp_folder present;
    present.write("zeb.ini", "0C:\\FS\r\n1D:\\Scenery\r\n2Mine\r\n");
    EXPECT_EQ(read_settings_if_present(present.path()), (settings{"C:\\FS", "D:\\Scenery", "Mine"}));

    test::temp_folder missing;
    EXPECT_EQ(read_settings_if_present(missing.path()), settings{});
    EXPECT_FALSE(fs::exists(missing / "zeb.ini"));
    EXPECT_EQ(read_settings_if_present(missing / "no folder"), settings{});

    test::temp_folder unreadable;
    fs::create_directory(unreadable / "zeb.ini");
    EXPECT_EQ(read_settings_if_present(unreadable.path()), settings{});

#ifndef _WIN32
    test::temp_folder dangling;
    fs::create_symlink(dangling / "gone.ini", dangling / "zeb.ini");
    EXPECT_EQ(read_settings_if_present(dangling.path()), settings{});
#endif
}

TEST(Killl, LeavesNoSourceFile)
{
    test::temp_folder folder;
    session s(folder.path());
    folder.write("temp.&&&", "stale");
    killl(s);
    EXPECT_FALSE(fs::exists(folder / "temp.&&&"));
    killl(s);
    EXPECT_FALSE(fs::exists(folder / "temp.&&&"));
    session nowhere(folder / "missing");
    killl(nowhere);
}

// The folder's lock the moment it is free, without a patient wait between
// tries.
folder_lock taken(const fs::path& folder)
{
    for (;;)
        if (std::optional<folder_lock> lock = folder_lock::try_take(folder))
            return std::move(*lock);
}

// A save that takes the folder's lock the moment killl has looked at it
// keeps the source it writes: killl removes only with the lock in hand.
// Two threads race for the lock many times; a removal after the lock was
// let go shows as a source missing under a held lock.
TEST(Killl, NeverRemovesTheSourceOfASaveThatHoldsTheLock)
{
    test::temp_folder folder;
    const session s(folder.path());
    const fs::path source = folder / "temp.&&&";
    std::atomic<bool> done{false};
    std::thread sweeper([&] {
        while (!done.load())
            killl(s);
    });
    int lost = 0;
    for (int round = 0; round < 2000; ++round) {
        const folder_lock lock = taken(folder.path());
        folder.write("temp.&&&", "mine");
        std::this_thread::yield();
        lost += fs::exists(source) ? 0 : 1;
    }
    done.store(true);
    sweeper.join();
    EXPECT_EQ(lost, 0);
}

TEST(Killl, RemovesALinkWithoutWritingThroughIt)
{
    test::temp_folder folder;
    session s(folder.path());
    s.settings.credits = "someone";
    const fs::path victim = folder.write("victim.txt", "precious");
    fs::create_symlink(victim, folder / "temp.&&&");
    killl(s);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "temp.&&&")));
    EXPECT_EQ(test::file_bytes(victim), "precious");
}

}  // namespace
}  // namespace zeb
