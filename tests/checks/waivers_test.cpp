#include "checks/waivers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(Waivers, TheFileReadsBackWhatWasWrittenAndSkipsWhatIsNoWaiver)
{
    const std::vector<waiver> waivers = {{"heading-number", 3, 5, "numbered by true north"},
                                         {"no-icao", 12, 0, "a private strip\r\nwith a second line"}};
    const std::string text = waivers_text(waivers);
    EXPECT_EQ(text, "heading-number A03 R05 numbered by true north\r\nno-icao A12 R-- a private strip  with a second line\r\n");
    std::vector<waiver> read = read_waivers_text(text + "garbage\r\nno-icao A76 R-- no such slot\r\nx A01 R15 no such runway\r\n");
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0], waivers[0]);
    EXPECT_EQ(read[1].reason, "a private strip  with a second line");

    test::temp_folder folder;
    const auto project = folder / "MYAPT.ZEB";
    EXPECT_EQ(waiver_file_of(project), folder / "MYAPT.zebchecks");
    EXPECT_TRUE(read_waiver_file(project).empty());  // none yet
    write_waiver_file(project, waivers);
    EXPECT_EQ(read_waiver_file(project).size(), 2U);
    write_waiver_file(project, {});
    EXPECT_FALSE(std::filesystem::exists(folder / "MYAPT.zebchecks"));
}

}  // namespace
}  // namespace zeb
