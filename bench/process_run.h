#pragma once
// Runs a program as its own process, as a user would, and measures it: the
// wall time from the start to its end and its peak memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zeb::bench {

struct process_figures {
    double seconds = 0;
    long peak_kilobytes = 0;
    bool ok = false;  // started and ended with status 0
};

inline process_figures run_process(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    process_figures figures;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return figures;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peak_kilobytes = usage.ru_maxrss;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

// A benchmark's body: the program run as a process of its own in each
// iteration, timed from its start to its end; with `input_bytes`, also its
// rate over them and its peak memory beside them.
inline std::function<void(benchmark::State&)> timed_process(std::vector<std::string> words, double input_bytes = 0)
{
    return [words = std::move(words), input_bytes](benchmark::State& state) {
        double peak = 0;
        for (auto _ : state) {
            const process_figures run = run_process(words);
            if (!run.ok)
                state.SkipWithError("the program failed");
            state.SetIterationTime(run.seconds);
            peak = std::max(peak, static_cast<double>(run.peak_kilobytes) * 1024.0);
        }
        if (input_bytes > 0) {
            state.counters["MB/s"] = benchmark::Counter(input_bytes * static_cast<double>(state.iterations()) / 1e6,
                                                        benchmark::Counter::kIsRate);
            state.counters["peak/input"] = peak / input_bytes;
        }
    };
}

}  // namespace zeb::bench
