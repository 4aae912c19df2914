#include "layout/layout_input.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using layout::LayoutEdge;
using layout::LayoutGroup;
using layout::LayoutInput;

TEST(LayoutInput, LabelBoxGrowsAlongTheEdge) {
    struct Case {
        glm::vec2 size, gaps;
        std::int32_t minlen;
        std::uint8_t direction;
        glm::vec2 box;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1, 0, {0, 0}},     // no gaps: the label size as it is
        {{40, 16}, {0, 0}, 0, 1, {40, 16}},
        {{0, 0}, {3, 2}, 1, 0, {1, 5}},     // across ranks, downwards: longer in y
        {{0, 0}, {3, 2}, 1, 1, {5, 1}},     // across ranks, rightwards: longer in x
        {{0, 0}, {3, 2}, 0, 0, {5, 1}},     // flat edge, downwards
        {{0, 0}, {3, 2}, 0, 3, {1, 5}},     // flat edge, leftwards
        {{40, 16}, {3, 2}, 1, 2, {40, 21}}, // up flows like down
        {{40, 16}, {3, 2}, 1, 9, {40, 21}}, // an unknown direction flows down
        {{40, 16}, {-3, 2}, 1, 0, {40, 16}},
    };
    for (const auto& c : cases) {
        LayoutEdge edge;
        edge.label_size = c.size;
        edge.label_gaps = c.gaps;
        edge.minlen = c.minlen;
        EXPECT_EQ(edge.label_box(static_cast<diagram::Direction>(c.direction)), c.box)
            << "gaps " << c.gaps.x << "," << c.gaps.y << " minlen " << c.minlen << " dir " << int(c.direction);
    }
}

TEST(LayoutInput, GroupPaddingFallsBackThroughTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float side, band;                    // the group's
        float in_base, in_side, in_band, in_top;  // the input's
        glm::vec2 padding;                   // (top, side)
    };
    const Case cases[] = {
        {0, 0, 20, 0, 20, 0, {40, 20}},     // side from the base padding, top from the side
        {0, 0, 20, 0, 20, 6, {26, 20}},     // a top padding above the label band
        {0, 0, 20, 12, 24, 0, {36, 12}},    // the input's side padding before the base
        {8, 10, 20, 12, 24, 0, {18, 8}},    // the group's own values first
        {-1, nan, 20, nan, 24, -3, {44, 20}},  // 0, negatives and NaN fall through
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.group_base_padding = c.in_base;
        in.group_side_padding = c.in_side;
        in.group_label_band = c.in_band;
        in.group_top_padding = c.in_top;
        LayoutGroup group;
        group.side_padding = c.side;
        group.label_band = c.band;
        EXPECT_EQ(in.group_padding(group), c.padding) << c.side << " " << c.band << " " << c.in_side;
    }
}

TEST(LayoutInput, SpacingFromAConfigurationKeepsTheEdgeNodeDefault) {
    diagram::layout::LayoutConfig config;
    config.node_spacing = 50.0f;
    config.layer_spacing = 60.0f;
    config.grid_snap = 5.0f;
    config.edge_label_pad = 4.0f;
    config.edge_node_spacing = 99.0f;
    LayoutInput input;
    input.edge_node_spacing = 7.0f;
    input.tuning = diagram::layout::RouterTuning{};
    input.graph_padding = 12.0f;
    make_input_spacing(input, config);
    EXPECT_EQ(input.node_spacing, 50.0f);
    EXPECT_EQ(input.layer_spacing, 60.0f);
    EXPECT_EQ(input.grid_snap, 5.0f);
    EXPECT_EQ(input.edge_node_spacing, 25.0f);
    EXPECT_EQ(input.edge_label_pad, 4.0f);
    EXPECT_FALSE(input.tuning.has_value());
    EXPECT_EQ(input.graph_padding, 12.0f);

    // The configuration's defaults give the input's own.
    LayoutInput fresh;
    make_input_spacing(fresh, diagram::layout::LayoutConfig{});
    EXPECT_EQ(fresh.node_spacing, LayoutInput{}.node_spacing);
    EXPECT_EQ(fresh.layer_spacing, LayoutInput{}.layer_spacing);
    EXPECT_EQ(fresh.edge_label_pad, LayoutInput{}.edge_label_pad);
}

}  // namespace
