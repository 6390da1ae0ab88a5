#include "checks/plan_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zeb {
namespace {

label_offset offset_towards(const label_request& label, double degrees, double distance)
{
    const double turn = degrees * std::numbers::pi / 180.0;
    return {std::sin(turn) * distance - label.width / 2, -std::cos(turn) * distance - label.height / 2};
}

pixel_box box_at(const label_request& label, const label_offset& offset)
{
    const double left = label.x + offset.dx;
    const double top = label.y + offset.dy;
    return {left, top, left + label.width, top + label.height};
}

}  // namespace

double pixel_box::overlap(const pixel_box& other) const
{
    const double across = std::min(right, other.right) - std::max(left, other.left);
    const double down = std::min(bottom, other.bottom) - std::max(top, other.top);
    return across > 0 && down > 0 ? across * down : 0;
}

std::vector<label_offset> place_labels(const std::vector<label_request>& labels, const std::vector<pixel_box>& obstacles)
{
    // The preferred side first, then turning away from it both ways, at
    // three distances.
    static constexpr double turns[] = {0, 45, -45, 90, -90, 135, -135, 180};
    static constexpr double distances[] = {label_distance, label_distance * 1.9, label_distance * 2.8};
    std::vector<pixel_box> taken = obstacles;
    std::vector<label_offset> placed;
    placed.reserve(labels.size());
    for (const label_request& label : labels) {
        label_offset best = offset_towards(label, label.preferred_degrees, label_distance);
        double least = std::numeric_limits<double>::infinity();
        for (const double distance : distances) {
            for (const double turn : turns) {
                const label_offset candidate = offset_towards(label, label.preferred_degrees + turn, distance);
                const pixel_box box = box_at(label, candidate);
                double covered = 0;
                for (const pixel_box& other : taken)
                    covered += box.overlap(other);
                if (covered < least) {
                    least = covered;
                    best = candidate;
                }
                if (least == 0)
                    break;
            }
            if (least == 0)
                break;
        }
        placed.push_back(best);
        taken.push_back(box_at(label, best));
    }
    return placed;
}

}  // namespace zeb
