#include "edit/recovery.h"
#include "platform/process_identity.h"
#include "support/example_table.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// The id of a process that has ended.
int ended_process()
{
    const int pid = test::start_program("/bin/true", {});
    EXPECT_EQ(test::exit_status(pid), 0);
    EXPECT_FALSE(process_is_running(pid));
    return pid;
}

TEST(Recovery, TheWorkOfARunThatEndedIsFoundAndThatOfALiveOneIsNot)
{
    test::temp_folder folder;
    const program_folders folders = program_folders::beside(folder.path());
    airport_table table;
    test::put_example_airport(table, 1);
    table.airport(1).description = "Unsaved Field";
    const int dead = ended_process();
    write_recovery(folders, table, {dead, "MYAPT.ZEB", (folder / "MYAPT.ZEB").string(), 1766400000});
    write_recovery(folders, table, {current_process_id(), "", "", 1766400001});

    const std::vector<found_recovery> found = stale_recoveries(folders);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].file, recovery_path(folders, dead));
    EXPECT_EQ(found[0].note.title, "MYAPT.ZEB");
    EXPECT_EQ(found[0].note.path, (folder / "MYAPT.ZEB").string());
    EXPECT_EQ(found[0].note.when, 1766400000);
    EXPECT_EQ(found[0].table, table);

    remove_recovery(folders, dead);
    EXPECT_TRUE(stale_recoveries(folders).empty());
    // A damaged file is left alone, not offered.
    folder.write("recovery-" + std::to_string(dead) + ".ZEB", "ZZpid=" + std::to_string(dead) + "\r\nA401abc\r\n");
    EXPECT_TRUE(stale_recoveries(folders).empty());
    EXPECT_TRUE(std::filesystem::exists(recovery_path(folders, dead)));
}

}  // namespace
}  // namespace zeb
