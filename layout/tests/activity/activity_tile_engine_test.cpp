// The activity tile engine: identity, conversion of its input and of its
// answer, with and without a diagram graph.

#include <gtest/gtest.h>

#include "activity_tile_fixture.hpp"
#include "layout/activity/activity_tile_engine.hpp"

namespace {

using namespace activity_test;

::layout::LayoutInput input_of(std::vector<std::pair<std::string, glm::vec2>> nodes,
                               std::vector<std::pair<std::string, std::string>> edges) {
    ::layout::LayoutInput input;
    for (auto& [id, size] : nodes) {
        ::layout::LayoutNode node;
        node.id = id;
        node.size = size;
        input.nodes.push_back(node);
    }
    // Edge ends are not checked against the nodes, so a test can pass an edge to a node that does
    // not exist.
    for (auto& [source, target] : edges) {
        ::layout::LayoutEdge edge;
        edge.source = source;
        edge.target = target;
        input.edges.push_back(edge);
    }
    return input;
}

TEST(TileEngine, Identity) {
    const ActivityTileEngine engine(nullptr);
    EXPECT_EQ(engine.name(), "activity-tile");
    EXPECT_EQ(engine.engine_class(), ::layout::EngineClass::activity_grid);
    EXPECT_EQ(engine.layout_flags(), (::layout::EngineFlags{1, 1}));
}

TEST(TileEngine, WithoutGraphStacksTheInputAndKeepsEdgeIndices) {
    const ActivityTileEngine engine(nullptr);
    // No node is called ghost, so the first edge cannot be routed. It stands before the good one
    // so that a lost slot would shift the index of A to B.
    const ::layout::LayoutInput input =
        input_of({{"A", {100, 40}}, {"B", {60, 30}}}, {{"A", "ghost"}, {"A", "B"}});
    ::layout::NodeOverrideMap overrides;
    // A position override far from the expected (30, 30): the engine has to place A itself and
    // leave this one unused.
    overrides["A"].has_position = true;
    overrides["A"].position = {500, 500};
    const ::layout::LayoutOutput output = engine.layout(input, overrides);
    const ::layout::NodeBox& a = output.nodes.at("A");
    const ::layout::NodeBox& b = output.nodes.at("B");
    EXPECT_EQ(a.position, glm::vec2(30, 30));
    EXPECT_GT(b.position.y, a.position.y + a.size.y);
    // The nodes share a centre line, not a left edge: A spans 30 to 130 with its middle at 80, so
    // B, 60 wide, starts at 50.
    EXPECT_EQ(a.position.x + a.size.x / 2, b.position.x + b.size.x / 2);
    // One route per input edge: the dropped edge keeps its slot, empty.
    ASSERT_EQ(output.edge_routes.size(), 2u);
    EXPECT_TRUE(output.edge_routes[0].empty());
    EXPECT_GE(output.edge_routes[1].size(), 2u);
    // The size leaves out the margin of 30 at the top and left: the width is that of A, the wider
    // node, and the height runs from 30 to the bottom of B.
    EXPECT_EQ(output.size, glm::vec2(100, b.position.y + b.size.y - 30));
}

TEST(TileEngine, RoutesFollowTheInputEdgesNotTheGraphOrder) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b");
    const std::uint32_t c = g.node("c");
    g.edge(a, b);
    g.edge(b, c);
    // The edges come in the reverse of the graph's order, so slot 0 must hold b to c and slot 1 a
    // to b. Node c is known to the graph alone.
    const ::layout::LayoutInput input = input_of({{"a", {120, 40}}, {"b", {120, 40}}}, {{"b", "c"}, {"a", "b"}});
    const ActivityTileEngine engine(&g.graph);
    const ::layout::LayoutOutput output = engine.layout(input, {});
    ASSERT_EQ(output.edge_routes.size(), 2u);
    ASSERT_FALSE(output.edge_routes[0].empty());
    ASSERT_FALSE(output.edge_routes[1].empty());
    const ::layout::NodeBox& box_b = output.nodes.at("b");
    const ::layout::NodeBox& box_c = output.nodes.at("c");
    // c has no input node: 120 by 40.
    EXPECT_EQ(box_c.size, glm::vec2(120, 40));
    // Routes run from the bottom side of the source to the top side of the target, which tells the
    // two edges apart by height.
    EXPECT_EQ(output.edge_routes[0].front().y, box_b.position.y + box_b.size.y);
    EXPECT_EQ(output.edge_routes[0].back().y, box_c.position.y);
    EXPECT_EQ(output.edge_routes[1].back().y, box_b.position.y);
}

TEST(TileEngine, GroupsComeBackByName) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    g.subgraph("box", {a});
    const ActivityTileEngine engine(&g.graph);
    const ::layout::LayoutOutput output = engine.layout(input_of({{"a", {120, 40}}}, {}), {});
    const ::layout::GroupBox& group = output.groups.at("box");
    const ::layout::NodeBox& node = output.nodes.at("a");
    // The frame keeps 20 at the left, right and bottom and 40 at the top: a node of 120 by 40
    // gives a group of 160 by 100.
    EXPECT_EQ(group.position, node.position - glm::vec2(20, 40));
    EXPECT_EQ(group.size, node.size + glm::vec2(40, 60));
}

TEST(TileEngine, EmptyInputGivesAnEmptyAnswer) {
    const ActivityTileEngine engine(nullptr);
    const ::layout::LayoutOutput output = engine.layout({}, {});
    EXPECT_TRUE(output.nodes.empty());
    EXPECT_TRUE(output.groups.empty());
    EXPECT_TRUE(output.edge_routes.empty());
    // With nothing to place, the size must be exactly zero, with no margin left in it.
    EXPECT_EQ(output.size, glm::vec2(0, 0));
}

}  // namespace
