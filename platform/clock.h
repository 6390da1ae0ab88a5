#pragma once
// Today's date, from the system clock, for what depends on the date (the
// magnetic variation drifts year by year).

namespace zeb {

struct civil_day {
    int year = 0, month = 0, day = 0;
};

// The date in universal time.
civil_day today_utc();

}  // namespace zeb
