#pragma once
// The history of the changes to a project: each step keeps the airport
// slots it touched as they were before and after, so that it can be undone
// and redone. The work is unsaved exactly when the history is not at the
// point of the last save (or something outside the table was marked
// unsaved since).

#include "model/airport_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct slot_state {
    int slot = 0;
    airport_entry entry;
};

struct edit_step {
    std::string text;  // "Erase airport 03 EGLL"
    std::vector<slot_state> before;
    std::vector<slot_state> after;
};

class edit_history {
public:
    // Adds a step after the current one; the steps that could be redone go.
    void add(edit_step step);
    // The step an undo or a redo would take, or none.
    const edit_step* to_undo() const { return position_ > 0 ? &steps_[position_ - 1] : nullptr; }
    const edit_step* to_redo() const { return position_ < steps_.size() ? &steps_[position_] : nullptr; }
    // Moves back or forward one step; returns the step to apply.
    const edit_step& step_back() { return steps_[--position_]; }
    const edit_step& step_forward() { return steps_[position_++]; }

    // An empty history whose start is the saved point.
    void clear();
    // The current point is what was saved.
    void mark_saved();
    // Something outside the table changed: unsaved until the next save.
    void mark_unsaved() { marked_unsaved_ = true; }
    bool unsaved() const { return marked_unsaved_ || saved_ != position_; }
    std::size_t position() const { return position_; }

private:
    std::vector<edit_step> steps_;
    std::size_t position_ = 0;
    std::optional<std::size_t> saved_ = 0;  // none once the saved point was dropped
    bool marked_unsaved_ = false;
};

}  // namespace zeb
