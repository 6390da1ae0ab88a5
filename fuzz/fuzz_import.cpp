// Any five open-data files, imported airport by airport into a table,
// leave no control character in a stored text and no number that is not
// finite or out of its range, and the table reads back the same from the
// project file it writes.
//
// The input holds the five files one after the other, each ended by a
// line "@@@" (a missing file is empty).
#include "base/failure.h"
#include "opendata/airport_data.h"
#include "formats/project_file.h"
#include "base/field_rules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void check_text(std::string_view text)
{
    for (const char c : text)
        require(static_cast<unsigned char>(c) >= 0x20 && c != '\x7F');
}

void check_airport(const zeb::airport_entry& a)
{
    for (const std::string_view text : {std::string_view(a.description), std::string_view(a.region),
                                        std::string_view(a.country), std::string_view(a.state),
                                        std::string_view(a.city), std::string_view(a.atis),
                                        std::string_view(a.icao_id), std::string_view(a.latitude),
                                        std::string_view(a.longitude)})
        check_text(text);
    for (int k = 1; k <= zeb::runway_slots; ++k) {
        const zeb::runway_entry& r = a.runway(k);
        if (!r.used())
            continue;
        check_text(r.latitude);
        check_text(r.longitude);
        require(std::isfinite(r.heading) && zeb::heading_in_range(r.heading));
        require(zeb::runway_number_range.holds(r.runway_number));
    }
}

// The folder the inputs are written to, of this run's own; removed when
// the run ends.
struct scratch_folder {
    fs::path path;
    scratch_folder()
    {
        std::string name = (fs::temp_directory_path() / "fuzz-import-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            std::abort();
        path = name;
    }
    ~scratch_folder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& folder()
{
    static const scratch_folder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv", "regions.csv"}) {
        const std::size_t end = input.find("@@@\n");
        const std::string_view file = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 4);
        std::ofstream(folder() / name, std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    std::unique_ptr<zeb::airport_data> open_data;
    try {
        open_data = std::make_unique<zeb::airport_data>(folder());
    } catch (const zeb::failure&) {
        return 0;  // a missing column or file is said, not imported
    }
    auto table = std::make_unique<zeb::airport_table>();
    for (std::size_t row = 0; row < open_data->airport_count() && row < zeb::airport_slots; ++row) {
        const zeb::airport_data::import_result result = open_data->import(row);
        check_airport(result.airport);
        table->airport(static_cast<int>(row) + 1) = result.airport;
    }
    auto again = std::make_unique<zeb::airport_table>();
    zeb::read_project_text(*again, zeb::project_file_text(*table));
    require(*again == *table);
    return 0;
}
