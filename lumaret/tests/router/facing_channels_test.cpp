#include "lumaret/router/facing_channels.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST(RouterFacingChannels, SpansOverlapsAndSeats) {
    const Box a{0, 0, 100, 20};
    EXPECT_TRUE(spans_overlap(a, {99, 50, 150, 70}, Side::Bottom));
    EXPECT_FALSE(spans_overlap(a, {100, 50, 150, 70}, Side::Bottom));  // touching is no overlap
    EXPECT_TRUE(spans_overlap(a, {200, 10, 250, 30}, Side::Right));
    // Usable spans 3..97 and 103..147 only touch when the other starts at 100 - 6.
    EXPECT_EQ(side_overlap_length(a, Side::Bottom, {94, 50, 150, 70}), 0.0f);
    EXPECT_EQ(side_overlap_length(a, Side::Bottom, {50, 50, 150, 70}), 44.0f);
    EXPECT_EQ(side_overlap_length(a, Side::Bottom, {300, 50, 350, 70}), 0.0f);
    EXPECT_EQ(seat_toward(a, Side::Bottom, {40, 50, 60, 70}), 50.0f);
    EXPECT_EQ(seat_toward(a, Side::Bottom, {400, 50, 460, 70}), 97.0f);  // clamped into the usable span
    EXPECT_EQ(seat_toward(a, Side::Right, {200, -80, 220, -60}), 3.0f);
}

// Two nodes one above the other with usable spans 0..10, and obstacles in the
// gap at the given along extents.
struct Gap {
    SceneNode top{1, {-3, 0, 13, 10}};
    SceneNode bottom{2, {-3, 30, 13, 40}};
    std::vector<SceneNode> nodes;

    explicit Gap(std::vector<Interval> along) {
        nodes = {top, bottom};
        std::uint32_t id = 3;
        for (const Interval& i : along) nodes.push_back({id++, {i.lo, 15, i.hi, 20}});
    }
};

TEST(RouterFacingChannels, WidestChannel) {
    struct Case {
        std::vector<Interval> obstacles;
        bool found;
        Interval channel;
    };
    const Case cases[] = {
        {{}, true, {0, 10}},                         // the whole window
        {{{0, 4}, {6, 10}}, true, {4, 6}},           // the gap between
        {{{2, 4}, {6, 8}}, true, {0, 2}},            // equal widths: the first
        {{{-5, 15}}, false, {}},                     // covered
    };
    std::vector<Interval> scratch;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Gap g(c.obstacles);
        Interval out{-1, -1};
        EXPECT_EQ(widest_channel(g.top, Side::Bottom, g.bottom, g.nodes, scratch, 0, out, ChannelMode::intersection),
                  c.found)
            << k;
        if (c.found) {
            EXPECT_EQ(out, c.channel) << k;
        }
        EXPECT_EQ(widest_channel_width(g.top, Side::Bottom, g.bottom, g.nodes, scratch, 0, ChannelMode::intersection),
                  c.found ? c.channel.hi - c.channel.lo : 0.0f)
            << k;
    }
    // The straight lane through the gap [4, 6] sits at its middle.
    const Gap two({{0, 4}, {6, 10}});
    EXPECT_EQ(straight_channel_position(two.top, Side::Bottom, two.bottom, two.nodes, scratch, 0, 0), 5.0f);
    // A wider bottom node: the union of the spans reaches its end, past the intersection.
    Gap wide({{0, 4}});
    wide.bottom.box = {-3, 30, 33, 40};
    wide.nodes[1] = wide.bottom;
    Interval out;
    ASSERT_TRUE(widest_channel(wide.top, Side::Bottom, wide.bottom, wide.nodes, scratch, 0, out,
                               ChannelMode::union_of_spans));
    EXPECT_EQ(out, (Interval{4, 30}));
    // Touching nodes have no channel at all.
    const SceneNode touching{2, {-3, 10, 13, 20}};
    EXPECT_FALSE(widest_channel(two.top, Side::Bottom, touching, two.nodes, scratch, 0, out, ChannelMode::intersection));
}

TEST(RouterFacingChannels, DetourSides) {
    // A above B; the detour goes down the Left or the Right of the pair.
    const SceneNode a{1, {0, 0, 40, 20}};
    const SceneNode b{2, {0, 100, 40, 120}};
    struct Case {
        std::string name;
        std::vector<SceneNode> others;
        std::uint32_t bundle;
        std::optional<Side> side;
    };
    const Case cases[] = {
        {"open on both sides", {}, 1, Side::Left},
        {"a bundle of one needs no room", {{3, {-60, 40, -30, 80}}, {4, {70, 40, 100, 80}}}, 1, Side::Left},
        {"less protrusion on the right", {{3, {-60, 40, 10, 80}}, {4, {80, 40, 90, 80}}}, 1, Side::Right},
        {"no room left of the pair for four", {{3, {-50, 40, -30, 80}}, {4, {120, 40, 150, 80}}}, 4, Side::Right},
        {"no room on either side", {{3, {-50, 40, -30, 80}}, {4, {70, 40, 90, 80}}}, 4, std::nullopt},
        {"the preferred side's strip is taken", {{3, {-25, 0, -5, 20}}, {4, {100, 40, 140, 80}}}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<SceneNode> nodes = {a, b};
        nodes.insert(nodes.end(), c.others.begin(), c.others.end());
        const SeatContext context{nodes, 10};
        EXPECT_EQ(choose_detour_side(context, a, b, Side::Bottom, c.bundle, 0, 0), c.side) << c.name;
    }
}

}  // namespace
