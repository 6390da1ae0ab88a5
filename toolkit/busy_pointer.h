#pragma once
// The busy pointer as a scope guard of the toolkit.

#include "toolkit/toolkit.h"

namespace zeb {

// Shows the busy pointer for its lifetime, and restores the normal pointer
// on every path out.
class busy_pointer {
public:
    explicit busy_pointer(toolkit& tk) : tk_(tk) { tk_.set_busy_pointer(true); }
    ~busy_pointer() { tk_.set_busy_pointer(false); }
    busy_pointer(const busy_pointer&) = delete;
    busy_pointer& operator=(const busy_pointer&) = delete;

private:
    toolkit& tk_;
};

}  // namespace zeb
