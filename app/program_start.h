#pragma once
// The program's start as `zebrune` runs it: the identity, the session of
// the program's folders, the main window and its wiring, shown, with a
// project named on the command line opened; then the event loop.

#include "platform/program_folders.h"

namespace zeb {

class guarded_application;

// Returns the event loop's status.
int run_program(guarded_application& app, program_folders folders);

}  // namespace zeb
