#include "platform/clock.h"

#include <ctime>

namespace zeb {

civil_day today_utc()
{
    // The place of a Windows branch: gmtime_s.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

}  // namespace zeb
