#include "edit/edit_history.h"

#include <algorithm>
#include <type_traits>

namespace zeb {

static_assert(std::is_nothrow_move_constructible_v<edit_step>);

void edit_history::add(edit_step step)
{
    // The only allocation: room for the steps up to this one and the new one.
    if (steps_.capacity() < position_ + 1)
        steps_.reserve(std::max(position_ + 1, 2 * steps_.capacity()));
    // From here nothing throws: the dropped steps are destroyed, the new
    // one moved into room already made.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    if (saved_ && *saved_ > position_)
        saved_.reset();  // the saved point was among the steps dropped
    steps_.push_back(std::move(step));
    ++position_;
}

void edit_history::drop_redo() noexcept
{
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    if (saved_ && *saved_ > position_)
        saved_.reset();
}

void edit_history::clear() noexcept
{
    steps_.clear();
    position_ = 0;
    saved_ = 0;
    marked_unsaved_ = false;
}

void edit_history::mark_saved() noexcept
{
    saved_ = position_;
    marked_unsaved_ = false;
}

}  // namespace zeb
