#include "data/session.h"

#include "data/file_io.h"

#include <cstdio>

namespace zeb {

void session::clear_all()
{
    busy = true;
    table.clear();
    dirty = false;
    busy = false;
}

void killl(const session& s) noexcept
{
    try {
        const std::string line = "Hi " + s.settings.credits + "\r\n";
        if (std::FILE* file = std::fopen(s.source_path().string().c_str(), "wb")) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
        }
    } catch (...) {
    }
    remove_file_quietly(s.source_path());
}

}  // namespace zeb
