#include "platform/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ under the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zeb {

void give_back_freed_memory()
{
#if defined(__GLIBC__)
    // With 0 it keeps no pad at the top of the heap and gives back the
    // free pages inside each arena too, not only at its end.
    malloc_trim(0);
#endif
}

}  // namespace zeb
