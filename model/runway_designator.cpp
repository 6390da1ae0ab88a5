#include "model/runway_designator.h"

#include "base/numbers.h"

namespace zeb {

std::string runway_designator(const runway_entry& r)
{
    if (r.runway_type.str() == runway_types::helipad)
        return "H";
    static const char* const suffixes[] = {"", "L", "R", "C"};
    const double type = text_value(r.runway_type.str());
    const std::string suffix = type >= 0 && type <= 3 ? suffixes[static_cast<int>(type)] : "";
    return zero_padded(r.runway_number, 2) + suffix;
}

}  // namespace zeb
