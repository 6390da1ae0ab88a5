// Times the scenery assembler on sources of 75, 7,500 and 75,000 containers
// (14 SetupLoc lines and the names each) beside `wc -l` on the same files.
#include "assembler/assemble.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

std::string source_of(int containers)
{
    std::string out = "; generated for timing\r\n\r\n\r\nHeader( 1 N46:31 N46:11 W72:50 W72:30 )\r\n"
                      "LatRange( N46:11 N46:31 )\r\n\r\nCopyRight([ZEBv1.0] Scenery made by me )\r\n";
    std::string names;
    for (int c = 1; c <= containers; ++c) {
        out += "Container( 1 " + std::to_string(c) + " )\r\n\r\n";
        out += "   APLocation(  N46:21:10.0000  W072:40:45.5000   61  )\r\n";
        out += "   ICAO_ID( ZZQA )\r\n   Frequency( 1215000  ATIS )\r\n";
        for (int r = 1; r <= 14; ++r)
            out += "   SetupLoc(  N46:21:05.2000  W072:40:52.1000   61   " + std::to_string(10 * r) + ".5 1 0   "
                + std::to_string(r) + " )\r\n";
        out += "\r\nEndC\r\n";
        names += "   NameEntry( REGION   00 \"North America\"  )\r\n   NameEntry( COUNTRY  00 \"Canada\"  )\r\n"
                 "   NameEntry( STATE    00 \"Quebec\"  )\r\n   NameEntry( CITY     00 \"Trois-Rivieres\"  )\r\n"
                 "   NameEntry( AIRPORT  " + std::to_string(c) + " \"Airport " + std::to_string(c) + "\"  )\r\n   \r\n";
    }
    return out + "NameList( 409 )\r\n\r\n" + names + "EndNL\r\n";
}

double seconds_of(const std::function<void()>& work)
{
    const auto start = clock_type::now();
    work();
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

}  // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / "zeb-assembler-bench";
    fs::create_directories(folder);
    double first_per_container = 0;
    for (const int containers : {75, 7500, 75000}) {
        const fs::path source = folder / "source.txt";
        {
            const std::string text = source_of(containers);
            std::ofstream(source, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        const double bytes = static_cast<double>(fs::file_size(source));
        const int runs = containers == 75 ? 50 : containers == 7500 ? 3 : 1;
        double ours = 1e9;
        double wc = 1e9;
        for (int i = 0; i < runs; ++i) {
            ours = std::min(ours, seconds_of([&] {
                if (!zeb::scasm::assemble_file(source, folder / "out.bgl").ok)
                    std::abort();
            }));
            const std::string command = "wc -l " + source.string() + " > /dev/null";
            wc = std::min(wc, seconds_of([&] { (void)std::system(command.c_str()); }));
        }
        const double per_container = ours / containers * 1e6;
        if (containers == 75)
            first_per_container = per_container;
        std::printf("%6d containers, %10.0f bytes: scasm %8.2f MB/s, %7.2f us/container (x%.2f of the smallest); "
                    "wc -l %8.2f MB/s; scasm/wc %.2f\n",
                    containers, bytes, bytes / ours / 1e6, per_container, per_container / first_per_container,
                    bytes / wc / 1e6, wc / ours);
    }
    fs::remove_all(folder);
    return 0;
}
