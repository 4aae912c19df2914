/*
 * Checks that clipping a segment to a rectangle reports the covered part as fractions of the
 * segment's length.
 */
#include <gtest/gtest.h>

#include "diagram/render/state_render.hpp"

using namespace diagram::render;

namespace {

TEST(ClipSegmentToRect, ParameterRange) {
    const ui2::Rect box{10, -5, 10, 10};
    const SegmentClip through = clip_segment_to_rect({0, 0}, {40, 0}, box);
    EXPECT_TRUE(through.hit);
    // The box spans x 10 to 20 on a segment of 40, hence 10 / 40 and 20 / 40.
    EXPECT_FLOAT_EQ(through.t0, 0.25f);
    EXPECT_FLOAT_EQ(through.t1, 0.5f);
    EXPECT_FALSE(clip_segment_to_rect({0, 10}, {40, 10}, box).hit);  // parallel, outside
    // The segment stops before the box; the line's extension does not count.
    EXPECT_FALSE(clip_segment_to_rect({0, 0}, {5, 0}, box).hit);
    const SegmentClip inside = clip_segment_to_rect({12, 0}, {14, 0}, box);
    EXPECT_TRUE(inside.hit);
    // With both ends inside, the range is limited to the segment itself.
    EXPECT_EQ(inside.t0, 0.0f);
    EXPECT_EQ(inside.t1, 1.0f);
}

}  // namespace
