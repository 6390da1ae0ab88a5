// Runs a program until a file of a given name arrives in a folder, then
// ends it: for programs with windows that never end by themselves.
//
//   run_until_file [--kill] [--removed] FOLDER NAME SECONDS COMMAND [ARG...]
//
// NAME may hold shell wildcards ("recovery-*.ZEB"). With --removed the
// program runs until such a file is removed instead. The program is ended
// with SIGTERM, or with SIGKILL after --kill, as a crash would end it.
//
// Exits 0 when the file arrived while the program ran, 1 when the program
// ended first or SECONDS passed (a stuck program, not a slow one), 2 on a
// bad command line.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fnmatch.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether the events in the buffer name the awaited file.
bool names_file(const char* buffer, ssize_t length, const std::string& name, std::uint32_t awaited)
{
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && (event->mask & awaited) != 0 && fnmatch(name.c_str(), event->name, 0) == 0)
            return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    auto option = [&](const char* name) {
        const bool given = argc > 1 && std::strcmp(argv[1], name) == 0;
        if (given) {
            --argc;
            ++argv;
        }
        return given;
    };
    const bool crash = option("--kill");
    const std::uint32_t awaited = option("--removed") ? IN_DELETE : IN_CLOSE_WRITE | IN_MOVED_TO;
    if (argc < 5) {
        std::fprintf(stderr, "usage: run_until_file [--kill] [--removed] FOLDER NAME SECONDS COMMAND [ARG...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string name = argv[2];
    const int seconds = std::atoi(argv[3]);
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), awaited) < 0) {
        std::perror(folder.c_str());
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        std::perror(argv[4]);
        _exit(127);
    }
    bool arrived = false;
    bool ended = false;
    int status = 0;
    for (int waited = 0; !arrived && !ended && waited < seconds * 10; ++waited) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = read(watch, buffer, sizeof buffer);
            arrived = length > 0 && names_file(buffer, length, name, awaited);
        }
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended) {
        kill(child, crash ? SIGKILL : SIGTERM);
        waitpid(child, &status, 0);
    }
    if (!arrived)
        std::fprintf(stderr, "run_until_file: %s did not %s in %s%s\n", name.c_str(),
                     awaited == IN_DELETE ? "go" : "arrive", folder.c_str(),
                     ended ? " before the program ended" : "");
    return arrived ? 0 : 1;
}
