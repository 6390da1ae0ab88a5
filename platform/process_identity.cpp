#include "platform/process_identity.h"

#include <cerrno>

#ifdef _WIN32
#error "process_identity: fill in the Windows branch (GetCurrentProcessId, OpenProcess and GetExitCodeProcess)"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace zeb {

int current_process_id()
{
    return static_cast<int>(::getpid());
}

bool process_is_running(int pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace zeb
