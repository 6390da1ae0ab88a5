// Times the project file writer and reader and the source writer on a full
// table (75 airports x 14 runways) beside plain buffered I/O of the same
// bytes, and prints both figures and their ratio.
#include "bench/bench_table.h"
#include "data/file_io.h"
#include "data/project_file.h"
#include "data/session.h"
#include "scenery/scasm_source.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

double micros_of(const std::function<void()>& work)
{
    const auto start = clock_type::now();
    work();
    return std::chrono::duration<double, std::micro>(clock_type::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs both alternately, so that both meet the same machine, and reports
// the medians and the median of the per-round ratios.
void compare(const char* what, const std::function<void()>& ours, const std::function<void()>& plain,
             int rounds = 301)
{
    std::vector<double> our_times;
    std::vector<double> plain_times;
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        our_times.push_back(micros_of(ours));
        plain_times.push_back(micros_of(plain));
        ratios.push_back(our_times.back() / plain_times.back());
    }
    const double ratio = median(ratios);
    std::printf("%-22s %9.1f us   plain I/O %9.1f us   ratio %.2f %s\n", what, median(our_times),
                median(plain_times), ratio, ratio < 3 ? "(under 3x)" : "(OVER 3x)");
}

void plain_write(const fs::path& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::size_t plain_read_lines(const fs::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<std::string> lines;
    std::string line;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                lines.push_back(line);
                line.clear();
            } else if (buffer[i] != '\r') {
                line += buffer[i];
            }
        }
    }
    std::fclose(f);
    return lines.size();
}

}  // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / "zeb-core-bench";
    fs::create_directories(folder);
    zeb::session s(folder);
    s.table = zeb::bench::full_table();
    s.settings.credits = "Scenery made by me";
    const fs::path project = folder / "FULL.ZEB";
    const fs::path plain = folder / "PLAIN.ZEB";
    const std::string project_bytes = zeb::project_file_text(s.table);
    const std::string source_bytes = zeb::make_scasm_source(s.table, s.settings.credits).text;
    std::printf("full table: project file %zu bytes, source %zu bytes\n", project_bytes.size(),
                source_bytes.size());

    compare("write_project_file", [&] { zeb::write_project_file(s.table, project); },
            [&] { plain_write(plain, project_bytes); });
    compare("load project file",
            [&] {
                zeb::airport_table table;
                zeb::read_project_file(table, project);
            },
            [&] { plain_read_lines(plain); });
    compare("write_scasm_source", [&] { zeb::write_scasm_source(s); },
            [&] { plain_write(folder / "plain.src", source_bytes); });
    fs::remove_all(folder);
    return 0;
}
