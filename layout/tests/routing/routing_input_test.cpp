/*
 * Checks the node boxes that RoutingInput offers to routing steps. They are the result's boxes,
 * except that a container node takes the box of the subgraph with its name when there is one. The
 * map is kept between calls yet follows later changes to the result, so steps of one run see each
 * other's moves.
 */
#include "layout/routing/routing_input.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace {

using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::RoutingInput;
using layout::testing::add_node;
using layout::testing::add_subgraph;

struct Scene {
    diagram::DiagramGraph graph;
    LayoutResult result;
    std::uint32_t plain = 0;
    std::uint32_t framed = 0;   // a container whose subgraph has a box
    std::uint32_t unboxed = 0;  // a container whose subgraph has none
    std::uint32_t framed_subgraph = 0;

    Scene() {
        plain = add_node(graph, "a");
        framed = add_node(graph, "group", true);
        unboxed = add_node(graph, "loose", true);
        framed_subgraph = add_subgraph(graph, "group", {plain});
        add_subgraph(graph, "loose");
        result.nodes[plain] = {10, 10, 20, 20, 7};
        result.nodes[framed] = {0, 0, 1, 1, 3};
        result.nodes[unboxed] = {5, 5, 2, 2, 0};
        result.subgraph_boxes[framed_subgraph] = {-5, -5, 50, 60};
    }
};

TEST(RoutingInput, ContainerNodesTakeTheirSubgraphBox) {
    Scene s;
    // A null set of moved nodes is allowed and reads as an empty one, as checked below.
    RoutingInput input(&s.graph, &s.result, &s.result, nullptr, 20.0f);
    const auto& boxes = input.node_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes.at(s.plain), (NodeBox{10, 10, 20, 20, 7}));
    // The frame's position and size replace the node's own (0, 0, 1, 1), and the last value
    // becomes 0 instead of the node's 3.
    EXPECT_EQ(boxes.at(s.framed), (NodeBox{-5, -5, 50, 60, 0}));
    EXPECT_EQ(boxes.at(s.unboxed), (NodeBox{5, 5, 2, 2, 0}));
    EXPECT_TRUE(input.moved_nodes().empty());

    // Without containers the cache is the result's boxes.
    diagram::DiagramGraph flat;
    // flat has no nodes at all, yet the result's boxes come through unfiltered.
    RoutingInput plain_input(&flat, &s.result, &s.result, nullptr, 20.0f);
    EXPECT_EQ(plain_input.node_boxes(), s.result.nodes);
}

TEST(RoutingInput, TheCacheFollowsBoxesThatChangeDuringARun) {
    Scene s;
    RoutingInput input(&s.graph, &s.result, &s.result, nullptr, 20.0f);
    // The address is kept to show that repeated calls return the same map object; its contents can
    // change under a caller who holds the reference.
    const auto* first = &input.node_boxes();
    EXPECT_EQ(&input.node_boxes(), first);

    // A step moves a node, then a frame: later steps see both.
    s.result.nodes[s.plain].x = 100;
    EXPECT_EQ(input.node_boxes().at(s.plain).x, 100);
    s.result.subgraph_boxes[s.framed_subgraph].width = 80;
    EXPECT_EQ(input.node_boxes().at(s.framed).width, 80);
    s.result.nodes.erase(s.unboxed);
    EXPECT_EQ(input.node_boxes().count(s.unboxed), 0u);
    EXPECT_EQ(&input.node_boxes(), first);
}

}  // namespace
