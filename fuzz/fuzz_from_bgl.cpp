// Any bytes read as a scenery file are refused with a reason or become a
// table the project file can hold: runway numbers and headings within the
// editors' ranges, and a project text that reads back.
#include "formats/project_file.h"
#include "scenery/bgl_project.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zeb::bgl_project read = zeb::read_bgl_project(bytes);
    if (!read.table) {
        if (read.refusal.empty())
            std::abort();
        return 0;
    }
    for (int a = 1; a <= zeb::airport_slots; ++a)
        for (int r = 1; r <= zeb::runway_slots; ++r) {
            const zeb::runway_entry& rw = read.table->airport(a).runway(r);
            if (rw.used() && (rw.runway_number < 1 || rw.runway_number > 36 || rw.heading < 0 || rw.heading >= 360))
                std::abort();
        }
    zeb::airport_table again;
    zeb::read_project_text(again, zeb::project_file_text(*read.table), "fuzz");  // throws on a text it cannot read
    if (again.airports_in_use() != read.table->airports_in_use()) {
        std::fprintf(stderr, "the project file does not give the airports back\n");
        std::abort();
    }
    return 0;
}
