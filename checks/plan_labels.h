#pragma once
// Where the labels of a plan go so that they neither cover each other nor
// the markers: each label tries the side it prefers, then the sides next to
// it, then further out, and takes the first place that is free, or the one
// it overlaps least. In pixels of the view, y downwards; the plan moves
// its labels again whenever the zoom changes.

#include <vector>

namespace zeb {

struct pixel_box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double overlap(const pixel_box& other) const;
};

struct label_request {
    double x = 0, y = 0;         // the point the label names
    double width = 0, height = 0;
    double preferred_degrees = 0;  // the side it prefers, clockwise from up
};

struct label_offset {
    double dx = 0, dy = 0;  // of the label's top left corner from its point
    friend bool operator==(const label_offset&, const label_offset&) = default;
};

// The distance of a label's centre from its point on the preferred side.
inline constexpr double label_distance = 16;

// The places of `labels`, in their order, clear of `obstacles` and of the
// labels placed before them where there is room.
std::vector<label_offset> place_labels(const std::vector<label_request>& labels, const std::vector<pixel_box>& obstacles);

}  // namespace zeb
