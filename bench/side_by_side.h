#pragma once
// Runs the registered benchmarks with the console report, then prints each
// pair side by side: the ratio of their real times per iteration with its
// direction spelled out, and a target when one is set.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zeb::bench {

struct pair_to_compare {
    std::string ours;
    std::string theirs;
    double target = 0;  // the ratio ours/theirs should stay under; 0: none
};

class collecting_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;                          // per iteration
    std::map<std::string, std::map<std::string, double>> counters;  // by benchmark

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                counters[run.benchmark_name()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// `after`, when given, is shown the figures before the library shuts down.
inline int run_side_by_side(int argc, char** argv, const std::vector<pair_to_compare>& pairs,
                            const std::function<void(const collecting_reporter&)>& after = {})
{
    benchmark::Initialize(&argc, argv);
    collecting_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const pair_to_compare& p : pairs) {
        const auto ours = reporter.seconds.find(p.ours);
        const auto theirs = reporter.seconds.find(p.theirs);
        if (ours == reporter.seconds.end() || theirs == reporter.seconds.end() || theirs->second <= 0)
            continue;
        const double ratio = ours->second / theirs->second;
        std::printf("%s takes %.2f times the time of %s (%s)", p.ours.c_str(), ratio, p.theirs.c_str(),
                    ratio >= 1 ? "slower" : "faster");
        if (p.target > 0)
            std::printf(", target under %.2f: %s", p.target, ratio < p.target ? "met" : "NOT MET");
        std::printf("\n");
    }
    if (after)
        after(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zeb::bench
