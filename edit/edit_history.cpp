#include "edit/edit_history.h"

namespace zeb {

void edit_history::add(edit_step step)
{
    steps_.resize(position_);
    if (saved_ && *saved_ > position_)
        saved_.reset();  // the saved point was among the steps dropped
    steps_.push_back(std::move(step));
    ++position_;
}

void edit_history::clear()
{
    steps_.clear();
    position_ = 0;
    saved_ = 0;
    marked_unsaved_ = false;
}

void edit_history::mark_saved()
{
    saved_ = position_;
    marked_unsaved_ = false;
}

}  // namespace zeb
