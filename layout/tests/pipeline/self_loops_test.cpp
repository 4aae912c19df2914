#include "layout/pipeline/self_loops.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace {

using diagram::layout::RoutePoints;
using diagram::layout::self_loop_index;
using diagram::layout::self_loop_route;
using diagram::layout::self_loop_route_for_node;
using diagram::layout::self_loop_route_top;
using layout::testing::add_edge;
using layout::testing::add_node;
using layout::testing::add_subgraph;

TEST(SelfLoops, IndexCountsTheNodesEarlierLoopsOnly) {
    diagram::DiagramGraph graph;
    const auto a = add_node(graph, "a");
    const auto b = add_node(graph, "b");
    const auto first = add_edge(graph, a, a);
    const auto across = add_edge(graph, a, b);
    const auto other = add_edge(graph, b, b);
    const auto second = add_edge(graph, a, a);
    EXPECT_EQ(self_loop_index(graph, a, first), 0u);
    EXPECT_EQ(self_loop_index(graph, a, second), 1u);
    EXPECT_EQ(self_loop_index(graph, b, other), 0u);
    EXPECT_EQ(self_loop_index(graph, a, across), 0u);
    EXPECT_EQ(self_loop_index(graph, a, 999), 0u);
}

TEST(SelfLoops, LoopsNestOutwardByIndex) {
    // The second loop of a box at (0, 0), 100 by 40, with spacing 20.
    EXPECT_EQ(self_loop_route({0, 0, 100, 40}, 1, 20.0f), (RoutePoints{{100, -20}, {180, -20}, {180, 60}, {100, 60}}));
    EXPECT_EQ(self_loop_route_top({10, 50, 100, 40}, 0, 20.0f),
              (RoutePoints{{30, 50}, {30, 10}, {90, 10}, {90, 50}, {60, 50}}));
}

TEST(SelfLoops, AContainerLoopsOverItsSubgraph) {
    diagram::DiagramGraph graph;
    const auto plain = add_node(graph, "a");
    const auto container = add_node(graph, "g", true);
    const auto no_frame = add_node(graph, "h", true);
    const auto unboxed = add_node(graph, "b");
    const auto frame = add_subgraph(graph, "g", {plain});
    add_subgraph(graph, "h");
    diagram::layout::LayoutResult layout;
    layout.nodes[plain] = {0, 0, 100, 40, 0};
    layout.nodes[container] = {500, 500, 10, 10, 0};
    layout.nodes[no_frame] = {500, 500, 10, 10, 0};
    layout.subgraph_boxes[frame] = {10, 50, 100, 40};

    EXPECT_EQ(self_loop_route_for_node(plain, graph, layout, 1, 20.0f), self_loop_route({0, 0, 100, 40}, 1, 20.0f));
    EXPECT_EQ(self_loop_route_for_node(container, graph, layout, 0, 20.0f),
              self_loop_route_top({10, 50, 100, 40}, 0, 20.0f));
    EXPECT_TRUE(self_loop_route_for_node(no_frame, graph, layout, 0, 20.0f).empty());
    EXPECT_TRUE(self_loop_route_for_node(unboxed, graph, layout, 0, 20.0f).empty());
    EXPECT_TRUE(self_loop_route_for_node(999, graph, layout, 0, 20.0f).empty());
}

}  // namespace
