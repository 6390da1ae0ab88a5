#include "edit/session.h"

#include "platform/file_io.h"
#include "platform/folder_lock.h"

namespace zeb {

void session::clear_all()
{
    busy = true;
    table.clear();
    history.clear();
    waivers.clear();
    unreadable_waivers.clear();
    dirty = false;
    busy = false;
    if (on_change)
        on_change({1, airport_slots});
}

std::vector<finding> project_findings(const session& s)
{
    return check_project(s.table, s.magnetic_year, true_north_ends(s.waivers, s.table));
}

judged_findings judge_project(const session& s)
{
    judged_findings judged = judge(s.table, project_findings(s), s.waivers);
    judged.unreadable = s.unreadable_waivers;
    return judged;
}

void killl(const session& s) noexcept
{
    // Removing the name is enough, and never writes through a link there.
    // A save in progress elsewhere keeps its source, and removes it itself
    // when it is done; killl never waits for it. The lock is held over the
    // removal: a save that took it between would lose the source it just
    // wrote.
    try {
        if (const std::optional<folder_lock> lock = folder_lock::try_take(s.folders.work))
            remove_file_quietly(s.source_path());
    } catch (...) {
        remove_file_quietly(s.source_path());
    }
}

}  // namespace zeb
