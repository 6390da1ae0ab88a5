#include "model/airport_table.h"

#include <utility>

namespace zeb {

bool airport_entry::has_runway_in_use() const
{
    for (int j = 1; j <= runway_slots; ++j)
        if (runway(j).used())
            return true;
    return false;
}

void airport_entry::erase_runway(int k) noexcept
{
    for (std::size_t j = static_cast<std::size_t>(k); j < runway_slots; ++j)
        runways[j] = std::move(runways[j + 1]);
    runways[runway_slots] = runway_entry{};
}

void airport_table::clear()
{
    slots_.fill(airport_entry{});
}

void airport_table::erase_airport(int k)
{
    for (int i = k; i < airport_slots; ++i)
        airport(i) = airport(i + 1);
    airport(airport_slots) = airport_entry{};
}

void airport_table::erase_runway(int a, int k)
{
    airport(a).erase_runway(k);
}

int airport_table::airports_in_use() const
{
    int count = 0;
    for (int i = 1; i <= airport_slots; ++i)
        count += slots_[static_cast<std::size_t>(i)].used() ? 1 : 0;
    return count;
}

int airport_table::setup_locations_in_use() const
{
    int count = 0;
    for (int i = 1; i <= airport_slots; ++i) {
        const airport_entry& a = slots_[static_cast<std::size_t>(i)];
        for (int k = 1; a.used() && k <= runway_slots; ++k)
            count += a.runway(k).used() ? 1 : 0;
    }
    return count;
}

int airport_table::first_free_airport() const
{
    for (int i = 1; i <= airport_slots; ++i)
        if (!airport(i).used())
            return i;
    return 0;
}

int airport_table::first_free_runway(int a, int last) const
{
    for (int j = 1; j <= last; ++j)
        if (!airport(a).runway(j).used())
            return j;
    return 0;
}

}  // namespace zeb
