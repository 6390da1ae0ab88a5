// The project file writer and reader and the source writer on a full table
// (75 airports x 14 runways), each beside plain I/O of the same bytes: a
// buffered write, and a write made durable the same way (temporary file,
// fsync, rename, folder fsync).
#include "bench_table.h"
#include "side_by_side.h"
#include "checks/project_checks.h"
#include "formats/project_file.h"
#include "edit/session.h"
#include "scenery/scasm_source.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void plain_write(const fs::path& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void durable_plain_write(const fs::path& path, const std::string& bytes)
{
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) < 0 || ::fsync(fd) != 0)
        std::perror("write");
    ::close(fd);
    std::rename(temporary.c_str(), path.c_str());
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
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

int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / "zeb-core-bench";
    fs::create_directories(folder);
    zeb::session s(folder);
    s.table = zeb::bench::full_table();
    s.settings.credits = "Scenery made by me";
    const fs::path project = folder / "FULL.ZEB";
    const std::string project_bytes = zeb::project_file_text(s.table);
    const std::string source_bytes = zeb::make_scasm_source(s.table, s.settings.credits).text;
    zeb::write_project_file(s.table, project);
    std::printf("full table: project file %zu bytes, source %zu bytes\n", project_bytes.size(), source_bytes.size());

    auto each = [](auto work) {
        return [work](benchmark::State& state) {
            for (auto _ : state)
                work();
        };
    };
    benchmark::RegisterBenchmark("write_project_file", each([&] { zeb::write_project_file(s.table, project); }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("plain_write_project", each([&] { plain_write(folder / "PLAIN.ZEB", project_bytes); }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("durable_plain_write_project",
                                 each([&] { durable_plain_write(folder / "DURABLE.ZEB", project_bytes); }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("read_project_file", each([&] {
                                     zeb::airport_table table;
                                     zeb::read_project_file(table, project);
                                     benchmark::DoNotOptimize(table);
                                 }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("plain_read_lines", each([&] { benchmark::DoNotOptimize(plain_read_lines(project)); }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("write_scasm_source", each([&] { zeb::write_scasm_source(s); }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("durable_plain_write_source",
                                 each([&] { durable_plain_write(folder / "plain.src", source_bytes); }))
        ->Unit(benchmark::kMicrosecond);

    const zeb::airport_table realistic = zeb::bench::realistic_table();
    zeb::write_project_file(realistic, folder / "REAL.ZEB");
    std::printf("the realistic table gives %zu findings\n", zeb::check_project(realistic, 2026.5).size());
    benchmark::RegisterBenchmark("check_project_realistic_table", each([&] {
                                     benchmark::DoNotOptimize(zeb::check_project(realistic, 2026.5));
                                 }))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("read_project_realistic_table", each([&] {
                                     zeb::airport_table table;
                                     zeb::read_project_file(table, folder / "REAL.ZEB");
                                     benchmark::DoNotOptimize(table);
                                 }))
        ->Unit(benchmark::kMicrosecond);

    const int status = zeb::bench::run_side_by_side(
        argc, argv,
        {{"write_project_file", "plain_write_project", 0},
         {"write_project_file", "durable_plain_write_project", 3},
         {"read_project_file", "plain_read_lines", 3},
         {"write_scasm_source", "durable_plain_write_source", 3}},
        [](const zeb::bench::collecting_reporter& r) {
            if (const auto checks = r.seconds.find("check_project_realistic_table"); checks != r.seconds.end())
                std::printf("the checks of 75 different airports with the magnetic model take %.2f ms (target under "
                            "3 ms: %s), beside %.2f ms to load the project\n",
                            checks->second * 1e3, checks->second < 0.003 ? "met" : "NOT MET",
                            r.seconds.count("read_project_realistic_table") != 0
                                ? r.seconds.at("read_project_realistic_table") * 1e3
                                : 0.0);
        });
    fs::remove_all(folder);
    return status;
}
