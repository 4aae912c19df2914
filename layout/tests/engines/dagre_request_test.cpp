/*
 * Checks how build_lumaret_request turns a LayoutInput and DagreParameters into a lumaret request,
 * along with the direction codes used in both conversions. The input supplies nodes, edges,
 * groups, constraints and spacing, while the parameters supply box options. The tests start from
 * an empty input, go on to one with many fields set, and then vary the parameters and the router
 * tuning separately.
 */
#include "layout/engines/dagre_request.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::node;

// The two sets of codes agree on 0 and 3 but swap 1 and 2, so left_right, 1 here, is 2 for
// lumaret. The codes tried outside 0 to 3 become 0 both ways; the final loop shows that the four
// real directions survive a round trip.
TEST(DagreRequest, DirectionCodesMapBothWays) {
    const std::pair<int, int> to_lumaret[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 0}, {255, 0}};
    for (const auto& [in, out] : to_lumaret) {
        EXPECT_EQ(to_lumaret_direction(static_cast<diagram::Direction>(in)), out) << in;
    }
    const std::pair<int, int> from_lumaret[] = {{0, 0}, {2, 1}, {1, 2}, {3, 3}, {7, 0}, {-1, 0}};
    for (const auto& [in, out] : from_lumaret) {
        EXPECT_EQ(from_lumaret_direction(in), static_cast<diagram::Direction>(out)) << in;
    }
    for (int code = 0; code < 4; ++code) {
        const auto direction = static_cast<diagram::Direction>(code);
        EXPECT_EQ(from_lumaret_direction(to_lumaret_direction(direction)), direction);
    }
}

// Pins the values a request has when neither argument sets anything; a changed default in
// LayoutInput or DagreParameters shows up here.
TEST(DagreRequest, FreshInputGivesTheStartValues) {
    const auto request = build_lumaret_request(LayoutInput{}, DagreParameters{});
    EXPECT_EQ(request.direction, 0);
    EXPECT_TRUE(request.nodes.empty() && request.edges.empty() && request.groups.empty());
    EXPECT_TRUE(request.constraints.empty());
    EXPECT_EQ(request.nodesep, 35.0f);
    EXPECT_EQ(request.ranksep, 42.0f);
    EXPECT_EQ(request.componentGap, 40.0f);
    EXPECT_EQ(request.options.boxNodesep, 50.0f);
    EXPECT_EQ(request.options.boxRanksep, 30.0f);
    EXPECT_FALSE(request.options.boxEveryGroup);
    EXPECT_EQ(request.options.boxRanksepStep, 20.0f);
    EXPECT_EQ(request.options.componentMargin, 30.0f);
    EXPECT_EQ(request.options.defaultNodeSize, glm::vec2(120, 60));
    EXPECT_TRUE(request.options.knownSizes.empty());
    EXPECT_FALSE(request.options.routerReserve.has_value());
}

TEST(DagreRequest, EveryFieldIsCarried) {
    LayoutInput in;
    in.direction = diagram::Direction::left_right;
    // The three sizes cover knownSizes: empty has no extent and is left out, while thin keeps its
    // entry with a width of 10 and a height of 0.
    in.nodes = {node("a", 40, 20), node("empty", 0, 0), node("thin", 10, 0)};
    in.nodes[0].layered_hint = true;
    in.nodes[0].first_layer = true;  // not the layered layout's business
    in.nodes[0].label = "A";
    in.edges = {edge("a", "thin"), edge("thin", "nowhere")};
    in.edges[0].minlen = 0;
    in.edges[0].label_size = {40, 16};
    // minlen 0 makes this edge flat, so both gaps are added to the label height: 16 + 3 + 2 = 21,
    // with the width left at 40.
    in.edges[0].label_gaps = {3, 2};
    in.edges[1].minlen = 2;
    in.edges[1].label_size = {7, 8};
    in.groups = {group("outer", {"a"}), group("inner", {"thin", "empty"}, "outer")};
    in.groups[1].direction = diagram::Direction::bottom_top;
    in.groups[1].side_padding = 6;
    in.groups[1].min_width = 90;
    in.groups[0].label = "Outer";
    in.rank_constraints = {{"a", "thin", layout::RankConstraintKind::before},
                           {"thin", "a", static_cast<layout::RankConstraintKind>(2)},
                           {"a", "empty", layout::RankConstraintKind::same_rank}};
    in.node_spacing = 11;
    in.layer_spacing = 22;
    in.graph_padding = 5;
    in.default_node_size = {70, 30};
    // The fields are, in order, boxNodesep, boxRanksep, boxEveryGroup and boxRanksepStep, as the
    // option checks at the end show.
    const DagreParameters parameters{61, 62, true, 63};

    const auto request = build_lumaret_request(in, parameters);
    EXPECT_EQ(request.direction, 2);

    ASSERT_EQ(request.nodes.size(), 3u);
    EXPECT_EQ(request.nodes[0].id, "a");
    EXPECT_EQ(request.nodes[0].width, 40.0f);
    EXPECT_EQ(request.nodes[0].height, 20.0f);
    EXPECT_FALSE(request.nodes[0].isGroup);
    EXPECT_TRUE(request.nodes[0].secondFlag);
    EXPECT_FALSE(request.nodes[1].secondFlag);

    ASSERT_EQ(request.edges.size(), 2u);
    EXPECT_EQ(request.edges[0].source, "a");
    EXPECT_EQ(request.edges[0].target, "thin");
    EXPECT_EQ(request.edges[0].minlen, 0);
    // A flat edge in a rightward layout: the gaps lengthen the box in y.
    EXPECT_EQ(request.edges[0].labelWidth, 40.0f);
    EXPECT_EQ(request.edges[0].labelHeight, 21.0f);
    EXPECT_EQ(request.edges[1].target, "nowhere");
    EXPECT_EQ(request.edges[1].minlen, 2);
    EXPECT_EQ(request.edges[1].labelWidth, 7.0f);
    EXPECT_EQ(request.edges[1].labelHeight, 8.0f);

    ASSERT_EQ(request.groups.size(), 2u);
    const auto& outer = request.groups[0];
    EXPECT_EQ(outer.id, "outer");
    EXPECT_EQ(outer.label, "Outer");
    EXPECT_EQ(outer.members, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(outer.parent.has_value());
    EXPECT_FALSE(outer.direction.has_value());  // absent, not 0
    EXPECT_EQ(outer.insetTop, 40.0f);
    EXPECT_EQ(outer.insetSide, 20.0f);
    const auto& inner = request.groups[1];
    EXPECT_EQ(inner.parent, "outer");
    EXPECT_EQ(inner.direction, 1);  // up
    EXPECT_EQ(inner.members, (std::vector<std::string>{"thin", "empty"}));
    // The top inset is 20 more than the side inset in both groups, 40 against 20 and 26 against 6,
    // so a group's own side_padding moves the top as well.
    EXPECT_EQ(inner.insetTop, 26.0f);
    EXPECT_EQ(inner.insetSide, 6.0f);
    EXPECT_EQ(inner.minWidth, 90.0f);

    ASSERT_EQ(request.constraints.size(), 3u);
    EXPECT_EQ(request.constraints[0].first_id, "a");
    EXPECT_EQ(request.constraints[0].second_id, "thin");
    EXPECT_EQ(request.constraints[0].kind, layout::RankConstraintKind::before);
    EXPECT_EQ(request.constraints[1].kind, layout::RankConstraintKind::same_rank);  // 2 is not before
    EXPECT_EQ(request.constraints[2].kind, layout::RankConstraintKind::same_rank);

    EXPECT_EQ(request.nodesep, 11.0f);
    EXPECT_EQ(request.ranksep, 22.0f);
    // Neither spacing field touches componentGap, which keeps the 40 of a fresh input;
    // graph_padding goes to componentMargin instead.
    EXPECT_EQ(request.componentGap, 40.0f);
    EXPECT_EQ(request.options.boxNodesep, 61.0f);
    EXPECT_EQ(request.options.boxRanksep, 62.0f);
    EXPECT_TRUE(request.options.boxEveryGroup);
    EXPECT_EQ(request.options.boxRanksepStep, 63.0f);
    EXPECT_EQ(request.options.componentMargin, 5.0f);
    EXPECT_EQ(request.options.defaultNodeSize, glm::vec2(70, 30));
    // Only nodes with some size are known.
    EXPECT_EQ(request.options.knownSizes,
              (std::unordered_map<std::string, glm::vec2>{{"a", {40, 20}}, {"thin", {10, 0}}}));
}

// Spacing and margin come from the input and must match, while the box options follow the
// parameters and must differ.
TEST(DagreRequest, TwoEnginesDifferOnlyInTheirParameters) {
    LayoutInput in;
    in.nodes = {node("a")};
    const auto first = build_lumaret_request(in, DagreParameters{});
    const auto second = build_lumaret_request(in, DagreParameters{1, 2, true, 3});
    EXPECT_EQ(first.nodesep, second.nodesep);
    EXPECT_EQ(first.options.componentMargin, second.options.componentMargin);
    EXPECT_NE(first.options.boxNodesep, second.options.boxNodesep);
    EXPECT_NE(first.options.boxEveryGroup, second.options.boxEveryGroup);
}

// The reserve exists only when the input has tuning. Its endClearanceBase is the largest of the
// tuning's reserved value and the edges' router_extent values: 4 with {9} gives 9, 4 with {2}
// stays 4.
TEST(DagreRequest, RouterReserveComesWithTheTuning) {
    // A NaN extent must neither win nor stick: it comes first in its case, ahead of 6 and 5, and
    // the result is still 6.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bool tuned;
        std::int32_t reserved;
        std::vector<float> edge_extents;
        double extent;
    };
    const Case cases[] = {
        {false, 0, {9}, 0},  // no tuning: no reserve, whatever the edges ask
        {true, 4, {}, 4},
        {true, 4, {9}, 9},
        {true, 4, {2}, 4},
        {true, 4, {nan, 6, 5}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tuned << " " << c.reserved << " " << c.edge_extents.size());
        LayoutInput in;
        for (const float extent : c.edge_extents) {
            in.edges.push_back(edge("a", "b"));
            in.edges.back().router_extent = extent;
        }
        if (c.tuned) in.tuning = diagram::layout::RouterTuning{21, 13, 14, 9, c.reserved};
        const auto request = build_lumaret_request(in, DagreParameters{});
        ASSERT_EQ(request.options.routerReserve.has_value(), c.tuned);
        // Without tuning the optional is empty, so it must not be dereferenced below.
        if (!c.tuned) continue;
        const auto& reserve = *request.options.routerReserve;
        EXPECT_EQ(reserve.trackMargin, 21.0);
        EXPECT_EQ(reserve.trackPitch, 13.0);
        EXPECT_EQ(reserve.endClearanceMin, 14.0);
        EXPECT_EQ(reserve.endClearancePad, 9.0);
        EXPECT_EQ(reserve.endClearanceBase, c.extent);
    }
}

// The node list is empty here, yet both edges are passed on, so the builder does no filtering by
// known ids.
TEST(DagreRequest, EdgesWithoutNodesStillGoOut) {
    LayoutInput in;
    in.edges = {edge("x", "y"), edge("y", "z")};
    EXPECT_EQ(build_lumaret_request(in, DagreParameters{}).edges.size(), 2u);
}

}  // namespace
