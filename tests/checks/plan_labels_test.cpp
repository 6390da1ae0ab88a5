#include "checks/plan_labels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeb {
namespace {

pixel_box box_of(const label_request& label, const label_offset& offset)
{
    return {label.x + offset.dx, label.y + offset.dy, label.x + offset.dx + label.width,
            label.y + offset.dy + label.height};
}

TEST(PlanLabels, ALabelAloneStandsOnItsPreferredSide)
{
    // 20 x 10 pixels, preferred below its point (180 degrees): its centre
    // 16 pixels down.
    const std::vector<label_offset> placed = place_labels({{100, 100, 20, 10, 180}}, {});
    ASSERT_EQ(placed.size(), 1U);
    EXPECT_NEAR(placed[0].dx, -10, 1e-9);
    EXPECT_NEAR(placed[0].dy, 16 - 5, 1e-9);
}

TEST(PlanLabels, CloseLabelsAndMarkersDoNotCoverEachOther)
{
    // Parallel ends a few pixels apart, as two runways of a big airport at a
    // wide zoom, all preferring the same side; a marker where the second
    // would go first.
    std::vector<label_request> labels;
    for (int i = 0; i < 6; ++i)
        labels.push_back({200.0 + 6 * i, 200.0 + 3 * i, 24, 12, 10});
    const std::vector<pixel_box> markers = {{190, 170, 230, 190}};
    const std::vector<label_offset> placed = place_labels(labels, markers);
    ASSERT_EQ(placed.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const pixel_box box = box_of(labels[i], placed[i]);
        EXPECT_EQ(box.overlap(markers[0]), 0) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_EQ(box.overlap(box_of(labels[j], placed[j])), 0) << i << " and " << j;
        // Near its point still: no further than the third ring.
        EXPECT_LT(std::hypot(box.left + 12 - labels[i].x, box.top + 6 - labels[i].y), 3 * label_distance) << i;
    }
}

TEST(PlanLabels, WithNoFreePlaceTheLeastCoveredOneIsTaken)
{
    // A label inside a wall of markers: every place is covered, the first
    // side with the least cover wins, and nothing is lost.
    const std::vector<pixel_box> wall = {{0, 0, 400, 400}};
    const std::vector<label_offset> placed = place_labels({{200, 200, 20, 10, 90}, {200, 200, 20, 10, 90}}, wall);
    ASSERT_EQ(placed.size(), 2U);
    EXPECT_NEAR(placed[0].dx, 16 - 10, 1e-9);
    EXPECT_NEAR(placed[0].dy, -5, 1e-9);
}

TEST(PlanLabels, BoxesOverlapByTheirSharedArea)
{
    const pixel_box a{0, 0, 10, 10};
    EXPECT_EQ(a.overlap({5, 5, 20, 20}), 25);
    EXPECT_EQ(a.overlap({10, 0, 20, 10}), 0);  // touching edges share nothing
    EXPECT_EQ(a.overlap({20, 20, 30, 30}), 0);
}

}  // namespace
}  // namespace zeb
