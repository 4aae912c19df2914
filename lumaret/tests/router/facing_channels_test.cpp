#include "lumaret/router/facing_channels.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

TEST(RouterFacingChannels, NearestFreePosition) {
    const std::vector<Interval> two = {{0, 4}, {6, 10}};
    EXPECT_EQ(nearest_free_position(two, 0, 10, 5), 5.0f);
    EXPECT_EQ(nearest_free_position(two, 0, 10, 9), 10.0f);  // the window's end is free and nearer than 6
    EXPECT_EQ(nearest_free_position(two, 0, 10, 1), 0.0f);
    EXPECT_EQ(nearest_free_position({}, 0, 10, 20), 10.0f);
    const std::vector<Interval> covering = {{-5, 15}};
    EXPECT_EQ(nearest_free_position(covering, 0, 10, 5), std::nullopt);
    const std::vector<Interval> beyond = {{20, 30}};
    EXPECT_EQ(nearest_free_position(beyond, 0, 10, 5), 5.0f);
}

TEST(RouterFacingChannels, StraightChannelPastObstacles) {
    // Two nodes one above the other; an obstacle in the gap covers the middle.
    const SceneNode top{1, {0, 0, 100, 20}};
    const SceneNode bottom{2, {0, 100, 100, 120}};
    std::vector<Interval> scratch;
    const std::vector<SceneNode> none = {top, bottom};
    EXPECT_EQ(straight_channel_position(top, Side::Bottom, bottom, none, scratch, 20, 20), 50.0f);
    const std::vector<SceneNode> blocked = {top, bottom, {3, {40, 50, 60, 70}}};
    // Grown by 10 the obstacle covers 30..70: the free end nearer 50 is 30.
    EXPECT_EQ(straight_channel_position(top, Side::Bottom, bottom, blocked, scratch, 5, 10), 30.0f);
    // Grown by 60 it covers the whole window; the fallback of 5 leaves 35.
    EXPECT_EQ(straight_channel_position(top, Side::Bottom, bottom, blocked, scratch, 5, 60), 35.0f);
    // Facing the wrong way, or touching: no gap.
    EXPECT_EQ(straight_channel_position(top, Side::Top, bottom, none, scratch, 20, 20), std::nullopt);
    const SceneNode touching{4, {0, 20, 100, 40}};
    EXPECT_EQ(straight_channel_position(top, Side::Bottom, touching, none, scratch, 20, 20), std::nullopt);
    // Spans that do not overlap: no window.
    const SceneNode aside{5, {300, 100, 400, 120}};
    EXPECT_EQ(straight_channel_position(top, Side::Bottom, aside, none, scratch, 20, 20), std::nullopt);
}

}  // namespace
