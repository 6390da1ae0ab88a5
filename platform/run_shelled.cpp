#include "platform/run_shelled.h"

#include <cerrno>
#ifdef _WIN32
#error "run_shelled: fill in the Windows branch (CreateProcessW with a quoted command line, a pipe for the error output, WaitForSingleObject)"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

extern char** environ;

namespace zeb {
namespace {

constexpr std::size_t kept_error_output = 4096;

// Reads a pipe to its end, keeping its first bytes.
std::string drain(int fd)
{
    std::string kept;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::size_t room = kept_error_output - std::min(kept.size(), kept_error_output);
        kept.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    return kept;
}

}  // namespace

shelled_run run_shelled(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    shelled_run run;
    int error_pipe[2] = {-1, -1};
    if (::pipe2(error_pipe, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(error_pipe[1]);
    if (started != 0) {
        ::close(error_pipe[0]);
        return run;
    }
    run.started = true;
    run.error_output = drain(error_pipe[0]);
    ::close(error_pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::optional<std::string> short_path(const std::string&)
{
    return std::nullopt;
}

bool is_win95_family()
{
    return false;
}

}  // namespace zeb
