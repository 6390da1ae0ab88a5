#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zeb {
namespace {

civil_day c_library_day(std::time_t t)
{
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

bool same_day(const civil_day& a, const civil_day& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Today is the date the C library gives for the clock's time in universal
// time: the clock read before and after, so that a run across midnight
// matches one of them.
TEST(Clock, TodayIsTheUniversalDate)
{
    const std::time_t before = std::time(nullptr);
    const civil_day today = today_utc();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(same_day(today, c_library_day(before)) || same_day(today, c_library_day(after)))
        << today.year << '-' << today.month << '-' << today.day;
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
}

}  // namespace
}  // namespace zeb
