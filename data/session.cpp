#include "data/session.h"

#include "data/file_io.h"
#include "data/folder_lock.h"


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
    // Removing the name is enough, and never writes through a link there.
    // A save in progress elsewhere keeps its source until it is done.
    try {
        const folder_lock lock(s.folders.work);
        remove_file_quietly(s.source_path());
    } catch (...) {
        remove_file_quietly(s.source_path());
    }
}

}  // namespace zeb
