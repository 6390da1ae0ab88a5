#pragma once
// Memory that the program has freed goes back to the system: the C
// library keeps freed blocks for later use, and a long run that frees a
// large model piece by piece while it allocates elsewhere would otherwise
// hold both.

namespace zeb {

// Hands the whole free pages the C library holds, in every thread's
// arena, back to the system (where the library can; elsewhere nothing).
void give_back_freed_memory();

}  // namespace zeb
