#include "checks/project_checks.h"
#include "support/temp_folder.h"
#include "support/varied_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace zeb {
namespace {

// The records of the varied tables of these seeds, as the checks gave them
// when every distance was a geodesic and every end had the magnetic
// variation of its own position (made by `zeb_check_dump 1 8 10 9`): the
// cheap bounds before them must change no finding, no text, no order.
constexpr int last_seed = 8;
constexpr int most_airports = 10;
constexpr int digits = 9;

// The record of one seed out of the whole file.
std::string recorded(const std::string& all, int seed)
{
    const std::string head = "seed " + std::to_string(seed) + "\n";
    const std::size_t start = all.find(head);
    if (start == std::string::npos)
        return "(no record of seed " + std::to_string(seed) + ")";
    const std::size_t from = start + head.size();
    const std::size_t next = all.find("\nseed ", from);
    return all.substr(from, next == std::string::npos ? std::string::npos : next + 1 - from);
}

TEST(CheckVerdicts, TheVariedTablesGiveTheRecordedFindings)
{
    const std::string all = test::file_bytes(test::fixture("support/golden/varied_findings.txt"));
    for (int seed = 1; seed <= last_seed; ++seed)
        EXPECT_EQ(test::case_record(test::varied_table(static_cast<unsigned>(seed), most_airports), digits),
                  recorded(all, seed))
            << "seed " << seed;
}

}  // namespace
}  // namespace zeb
