// Every edit command with each of its allocations made to fail in turn:
// a command that runs out of memory has changed nothing, so that "Nothing
// more was changed; your unsaved work is kept" is true.
#include "edit/failing_allocations.h"
#include "edit/project_commands.h"
#include "support/example_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

namespace zeb {
namespace {

// Three airports with two runways each and waivers of them, with unsaved
// work: two steps done and a third undone, so that a new step drops it;
// or, `full`, four steps done, which fill the history's room.
std::unique_ptr<session> with_work(bool full = false)
{
    auto s = std::make_unique<session>();
    for (int slot = 1; slot <= 3; ++slot) {
        test::put_example_airport(s->table, slot, 1);
        s->table.airport(slot).icao_id = "ZZQ" + std::to_string(slot);
        s->table.airport(slot).description = "An airport with a name too long for any short text " + std::to_string(slot);
        s->table.airport(slot).runway(2) = s->table.airport(slot).runway(1);
        s->table.airport(slot).runway(2).runway_number = 23;
    }
    for (int slot = 1; slot <= 3; ++slot)
        for (int runway = 0; runway <= 2; ++runway)
            s->waivers.push_back(waiver_of(s->table, {severity::warning, slot, runway, "heading-number", "m"},
                                           "a reason long enough to need memory of its own"));
    s->unreadable_waivers = {"W.zebchecks line 4 cannot be read: a long enough text of its own"};
    airport_entry added = s->table.airport(1);
    added.icao_id = "ZZQ4";
    import_airport(*s, 4, added);
    erase_runway(*s, 2, 1);
    accept_finding(*s, {severity::note, 1, 0, "no-icao", "m"}, "accepted in this session, long enough");
    if (full)
        erase_runway(*s, 3, 2);
    else
        undo(*s);
    return s;
}

// What a command may change, compared whole.
struct snapshot {
    std::unique_ptr<airport_table> table;
    std::vector<waiver> waivers;
    std::vector<std::string> unreadable;
    edit_history history;
    bool dirty = false;

    explicit snapshot(const session& s)
        : table(std::make_unique<airport_table>(s.table)), waivers(s.waivers), unreadable(s.unreadable_waivers),
          history(s.history), dirty(s.dirty)
    {
    }
    // Which part differs from the session, or nothing.
    std::string difference(const session& s) const
    {
        if (!(*table == s.table))
            return "the table";
        if (waivers != s.waivers)
            return "the waivers";
        if (unreadable != s.unreadable_waivers)
            return "the unreadable lines";
        if (!(history == s.history))
            return "the history";
        if (dirty != s.dirty)
            return "dirty";
        return {};
    }
};

// Runs a command with its first, second, ... allocation failing, on a
// fresh session each time, until it runs through without a failure.
void probe(const std::string& name, const std::function<void(session&)>& command, bool full)
{
    const std::string where = name + (full ? " on a full history" : "");
    // The command done without a fault.
    const std::unique_ptr<session> done = with_work(full);
    command(*done);
    const snapshot finished(*done);

    std::size_t failures = 0;
    for (std::size_t k = 1;; ++k) {
        const std::unique_ptr<session> s = with_work(full);
        const snapshot before(*s);
        bool threw = false;
        test::fail_allocation(k);
        try {
            command(*s);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = test::allocation_failed();
        test::fail_allocation(0);
        if (!failed) {
            // Every allocation was tried: the command is done.
            EXPECT_EQ(finished.difference(*s), "") << where << " without a fault";
            break;
        }
        ++failures;
        if (threw) {
            EXPECT_EQ(before.difference(*s), "") << where << " with allocation " << k << " failing";
        } else {
            EXPECT_EQ(finished.difference(*s), "") << where << " done with allocation " << k << " failing";
        }
    }
    // The commands that build something were tried at each allocation (a
    // full history has nothing to redo).
    if (name != "mark_saved" && name != "mark_unsaved" && !(name == "redo" && full)) {
        EXPECT_GT(failures, 0U) << where;
    }
}

TEST(AllocationFaults, ACommandThatRunsOutOfMemoryChangesNothing)
{
    airport_entry fields;
    fields.description = "Fields stored with a description long enough";
    fields.icao_id = "EGLL";
    runway_entry end = with_work()->table.airport(3).runway(1);
    end.runway_number = 6;
    airport_entry imported = with_work()->table.airport(1);
    imported.description = "An imported airport with a long enough name";
    airport_table loaded;
    test::put_example_airport(loaded, 1);
    loaded.airport(1).description = "A loaded airport with a long enough name";
    const waiver_reading loaded_waivers{{waiver_of(loaded, {severity::note, 1, 0, "no-icao", "m"}, "a long enough reason")},
                                        {"L.zebchecks line 1 cannot be read: a long enough text"}};

    const std::vector<std::pair<const char*, std::function<void(session&)>>> commands = {
        {"store_airport", [&](session& s) { store_airport(s, 2, fields); }},
        {"store_runway", [&](session& s) { store_runway(s, 3, 1, end); }},
        {"erase_runway", [](session& s) { erase_runway(s, 3, 1); }},
        {"erase_airport", [](session& s) { erase_airport(s, 1); }},
        {"import_airport", [&](session& s) { import_airport(s, 5, imported); }},
        {"import_airports", [&](session& s) { import_airports(s, {imported, imported, imported}); }},
        {"update_airports", [&](session& s) { update_airports(s, {{1, imported, {0, 2, 1}}, {3, imported, {0, 1, 0}}}); }},
        {"accept_finding", [](session& s) { accept_finding(s, {severity::error, 3, 2, "rule", "m"}, "a long enough reason"); }},
        {"load_project", [&](session& s) { load_project(s, loaded, loaded_waivers); }},
        {"undo", [](session& s) { undo(s); }},
        {"redo", [](session& s) { redo(s); }},
        {"mark_saved", [](session& s) { mark_saved(s); }},
        {"mark_unsaved", [](session& s) { mark_unsaved(s); }},
    };
    for (const bool full : {false, true})
        for (const auto& [name, command] : commands)
            probe(name, command, full);
}

}  // namespace
}  // namespace zeb
