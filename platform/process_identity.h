#pragma once
// Which process this is, and whether another one still runs.

namespace zeb {

int current_process_id();
// Whether a process of that id runs (one of another user counts).
bool process_is_running(int pid);

}  // namespace zeb
