// The open airport data at its published size (about 80,000 airports and
// 47,000 runways, made up here): loading it beside reading the same bytes
// and splitting them into lines, one keystroke's search over all of it,
// and the peak memory of a process that loads it beside the files' size.
//
// import_bench              runs the benchmarks
// import_bench write DIR    writes the data files (child process)
// import_bench load DIR     loads them once (child process, for its memory)
#include "open_data_files.h"
#include "process_run.h"
#include "side_by_side.h"
#include "model/airport_table.h"
#include "opendata/airport_data.h"
#include "opendata/data_comparison.h"
#include "platform/file_io.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::size_t read_and_split(const fs::path& folder)
{
    std::size_t lines = 0;
    for (const char* name : {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv", "regions.csv"}) {
        const std::string bytes = zeb::read_whole_file(folder / name);
        std::vector<std::string_view> split;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                split.emplace_back(bytes.data() + start, i - start);
                start = i + 1;
            }
        lines += split.size();
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "write") {
        zeb::bench::write_open_data(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "load") {
        const zeb::airport_data data{fs::path(argv[2])};
        return data.airport_count() > 0 ? 0 : 1;
    }
    const fs::path folder = fs::temp_directory_path() / "zeb-import-bench";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    zeb::bench::run_process({self, "write", folder.string()});
    double bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes += static_cast<double>(entry.file_size());
    std::printf("data files: %.1f MB\n", bytes / 1e6);
    // Measured while this process is still small: a child counts the
    // memory of the process that starts it until it starts its program.
    const double peak = static_cast<double>(zeb::bench::run_process({self, "load", folder.string()}).peak_kilobytes) * 1024;

    benchmark::RegisterBenchmark("load_airport_data", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(zeb::airport_data(folder).airport_count());
    })->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("read_and_split_lines", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(read_and_split(folder));
    })->Unit(benchmark::kMillisecond)->Iterations(5);
    const zeb::airport_data data(folder);
    benchmark::RegisterBenchmark("one_keystroke_search", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(data.find("township 42", false));
    })->Unit(benchmark::kMillisecond);

    // 75 airports at once, as a bulk import takes them, and a comparison of
    // the full table they make with the data.
    zeb::airport_query nearby;
    nearby.near = zeb::geo_position{40.5, -74.8};
    nearby.within_metres = 50000;
    auto bulk_import = [&data, &nearby] {
        zeb::airport_table table;
        int slot = 0;
        for (const auto& found : data.find(nearby, zeb::airport_slots))
            table.airport(++slot) = data.import(found.row).airport;
        return table;
    };
    benchmark::RegisterBenchmark("bulk_import_75", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(bulk_import().airports_in_use());
    })->Unit(benchmark::kMillisecond);
    const zeb::airport_table full = bulk_import();
    benchmark::RegisterBenchmark("compare_full_table", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(zeb::compare_with_data(full, data).size());
    })->Unit(benchmark::kMillisecond);

    const int status = zeb::bench::run_side_by_side(
        argc, argv, {{"load_airport_data/iterations:5", "read_and_split_lines/iterations:5", 1.5}},
        [&](const zeb::bench::collecting_reporter& r) {
            if (const auto s = r.seconds.find("one_keystroke_search"); s != r.seconds.end())
                std::printf("one keystroke's search takes %.2f ms (target under 16 ms: %s)\n", s->second * 1e3,
                            s->second < 0.016 ? "met" : "NOT MET");
            for (const char* task : {"bulk_import_75", "compare_full_table"})
                if (const auto s = r.seconds.find(task); s != r.seconds.end())
                    std::printf("%s takes %.1f ms (target under 1000 ms: %s)\n", task, s->second * 1e3,
                                s->second < 1 ? "met" : "NOT MET");
            const double ratio = peak / bytes;
            std::printf("a process that loads the data peaks at %.2f times the files (target under 4: %s)\n", ratio,
                        ratio < 4 ? "met" : "NOT MET");
        });
    fs::remove_all(folder);
    return status;
}
