#pragma once
// The history of the changes to a project: each step keeps the airport
// slots it touched, and the accepted findings, as they were before and
// after, so that it can be undone and redone. The work is unsaved exactly
// when the history is not at the point of the last save (or something
// outside the table was marked unsaved since).

#include "checks/waivers.h"
#include "model/airport_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct slot_state {
    int slot = 0;
    airport_entry entry;
    friend bool operator==(const slot_state&, const slot_state&) = default;
};

struct edit_step {
    std::string text;  // "Erase airport 03 EGLL"
    std::vector<slot_state> before;
    std::vector<slot_state> after;
    std::vector<waiver> waivers_before;
    std::vector<waiver> waivers_after;
    friend bool operator==(const edit_step&, const edit_step&) = default;
};

class edit_history {
public:
    // Adds a step after the current one; the steps that could be redone go.
    // The room is made first: a failure to make it changes nothing.
    void add(edit_step step);
    // The step an undo or a redo would take, or none.
    const edit_step* to_undo() const { return position_ > 0 ? &steps_[position_ - 1] : nullptr; }
    const edit_step* to_redo() const { return position_ < steps_.size() ? &steps_[position_] : nullptr; }
    // Moves back or forward one step, which must be there; never throws.
    void step_back() noexcept { --position_; }
    void step_forward() noexcept { ++position_; }

    // The steps that could be redone go, as a step that never happened.
    void drop_redo() noexcept;
    // An empty history whose start is the saved point.
    void clear() noexcept;
    // The current point is what was saved.
    void mark_saved() noexcept;
    // Something outside the table changed: unsaved until the next save.
    void mark_unsaved() noexcept { marked_unsaved_ = true; }
    bool unsaved() const noexcept { return marked_unsaved_ || saved_ != position_; }
    std::size_t position() const { return position_; }

    friend bool operator==(const edit_history&, const edit_history&) = default;

private:
    std::vector<edit_step> steps_;
    std::size_t position_ = 0;
    std::optional<std::size_t> saved_ = 0;  // none once the saved point was dropped
    bool marked_unsaved_ = false;
};

}  // namespace zeb
