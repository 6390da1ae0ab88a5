#include "platform/clock.h"

#include <chrono>

namespace zeb {

civil_day today_utc()
{
    // The whole days since the epoch, in universal time: the date comes
    // without the system's time zone being read.
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    return {static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
            static_cast<int>(static_cast<unsigned>(today.day()))};
}

}  // namespace zeb
