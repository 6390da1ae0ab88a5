#include "support/stand_in_assembler.h"

#include <fstream>

namespace fs = std::filesystem;

namespace zeb::test {

std::string log_writer(const std::string& line)
{
    // The save names the run's log after -l; the BGL stands where a real
    // assembler would write it.
    return "printf '" + line + "\\r\\n' > \"$4\"\nprintf 'BGL' > \"$2\"\n";
}

void put_stand_in_assembler(const fs::path& folder, const std::string& script)
{
    const fs::path path = folder / "scasm";
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << script;
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace zeb::test
