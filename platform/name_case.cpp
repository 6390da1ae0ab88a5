#include "platform/name_case.h"

namespace zeb {

bool names_differ_by_case(const std::filesystem::path&)
{
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

}  // namespace zeb
