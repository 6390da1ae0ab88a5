#pragma once
// What the airport editor asks of the list that opened it: to show an
// airport slot's row again after the airport was stored.

namespace zeb {

class airport_list {
public:
    virtual ~airport_list() = default;
    virtual void show_row(int slot) = 0;
};

}  // namespace zeb
