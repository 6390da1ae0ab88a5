#include "edit/project_commands.h"

#include "base/numbers.h"
#include "checks/project_checks.h"

#include <algorithm>
#include <utility>

namespace zeb {
namespace {

void follow_history(session& s)
{
    s.dirty = s.history.unsaved();
    if (s.on_change)
        s.on_change();
}

std::vector<slot_state> states(const session& s, int first, int last)
{
    std::vector<slot_state> out;
    for (int slot = first; slot <= last; ++slot)
        out.push_back({slot, s.table.airport(slot)});
    return out;
}

// Runs a change of the slots `first` to `last` as one step of the history.
template <typename Change>
void as_step(session& s, std::string text, int first, int last, Change&& change)
{
    edit_step step{std::move(text), states(s, first, last), {}};
    change();
    step.after = states(s, first, last);
    s.history.add(std::move(step));
    follow_history(s);
}

void restore(session& s, const std::vector<slot_state>& slots)
{
    for (const slot_state& state : slots)
        s.table.airport(state.slot) = state.entry;
}

// "03 EGLL", or the description without an ICAO ID.
std::string entry_step_name(int slot, const airport_entry& a)
{
    const std::string_view icao = trim_blanks(a.icao_id.str());
    return zero_padded(slot, 2) + " " + (icao.empty() ? a.description : std::string(icao));
}

}  // namespace

std::string airport_step_name(const airport_table& table, int slot)
{
    return entry_step_name(slot, table.airport(slot));
}

void store_airport(session& s, int slot, const airport_entry& fields)
{
    as_step(s, "Edit airport " + entry_step_name(slot, fields), slot, slot, [&] {
        airport_entry& a = s.table.airport(slot);
        const auto runways = a.runways;
        a = fields;
        a.runways = runways;
        a.in_use = "Y";
    });
}

void store_runway(session& s, int airport, int runway, const runway_entry& entry)
{
    as_step(s, "Edit runway " + runway_designator(entry) + " of airport " + airport_step_name(s.table, airport), airport,
            airport, [&] { s.table.airport(airport).runway(runway) = entry; });
}

void erase_runway(session& s, int airport, int runway)
{
    as_step(s,
            "Erase runway " + runway_designator(s.table.airport(airport).runway(runway)) + " of airport "
                + airport_step_name(s.table, airport),
            airport, airport, [&] { s.table.erase_runway(airport, runway); });
}

void erase_airport(session& s, int slot)
{
    as_step(s, "Erase airport " + airport_step_name(s.table, slot), slot, airport_slots,
            [&] { s.table.erase_airport(slot); });
}

void import_airport(session& s, int slot, const airport_entry& airport)
{
    const std::string_view icao = trim_blanks(airport.icao_id.str());
    as_step(s, "Import airport " + (icao.empty() ? airport.description : std::string(icao)), slot, slot,
            [&] { s.table.airport(slot) = airport; });
}

std::vector<int> import_airports(session& s, const std::vector<airport_entry>& airports)
{
    if (airports.size() == 1) {
        const int slot = s.table.first_free_airport();
        if (slot == 0)
            return {};
        import_airport(s, slot, airports.front());
        return {slot};
    }
    std::vector<int> slots;
    for (int slot = 1; slot <= airport_slots && slots.size() < airports.size(); ++slot)
        if (!s.table.airport(slot).used())
            slots.push_back(slot);
    if (slots.empty())
        return slots;
    as_step(s, "Import " + std::to_string(slots.size()) + " airports", slots.front(), slots.back(), [&] {
        for (std::size_t k = 0; k < slots.size(); ++k)
            s.table.airport(slots[k]) = airports[k];
    });
    return slots;
}

void update_airports(session& s, const std::vector<std::pair<int, airport_entry>>& updates)
{
    if (updates.empty())
        return;
    int first = airport_slots;
    int last = 1;
    for (const auto& [slot, entry] : updates) {
        first = std::min(first, slot);
        last = std::max(last, slot);
    }
    const std::string text = updates.size() == 1
        ? "Update airport " + entry_step_name(updates.front().first, updates.front().second) + " from the open data"
        : "Update " + std::to_string(updates.size()) + " airports from the open data";
    as_step(s, text, first, last, [&] {
        for (const auto& [slot, entry] : updates)
            s.table.airport(slot) = entry;
    });
}

void load_project(session& s, const airport_table& table)
{
    s.table = table;
    s.history.clear();
    follow_history(s);
}

bool undo(session& s)
{
    if (!s.history.to_undo())
        return false;
    restore(s, s.history.step_back().before);
    follow_history(s);
    return true;
}

bool redo(session& s)
{
    if (!s.history.to_redo())
        return false;
    restore(s, s.history.step_forward().after);
    follow_history(s);
    return true;
}

std::string undo_text(const session& s)
{
    const edit_step* step = s.history.to_undo();
    return step ? "Undo " + step->text : std::string();
}

std::string redo_text(const session& s)
{
    const edit_step* step = s.history.to_redo();
    return step ? "Redo " + step->text : std::string();
}

void mark_saved(session& s)
{
    s.history.mark_saved();
    follow_history(s);
}

void mark_unsaved(session& s)
{
    s.history.mark_unsaved();
    follow_history(s);
}

}  // namespace zeb
