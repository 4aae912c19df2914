/*
 * Covers the small helpers that tie engine input and output to numeric ids. Nodes and edges are
 * numbered from 1 by position, and index_sequential_ids maps such ids back to zero-based
 * positions. The remaining tests deal with content size, route direction, edge ends by node id and
 * the filling of an engine edge.
 */
#include "layout/pipeline/layout_numbering.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LayoutNumbering, NodesEdgesAndIdIndex) {
    ::layout::LayoutInput input;
    // The repeated name shows that the last position wins: a is at 1 and 3 and ends up with id 3.
    for (const char* name : {"a", "b", "a"}) {
        ::layout::LayoutNode node;
        node.id = name;
        input.nodes.push_back(node);
    }
    const auto ids = diagram::layout::number_layout_nodes(input);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids.at("a"), 3u);
    EXPECT_EQ(ids.at("b"), 2u);

    EXPECT_EQ(diagram::layout::sequential_edge_slots(3), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(diagram::layout::sequential_edge_slots(0).empty());

    const auto index = diagram::layout::index_sequential_ids(3);
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.at(1), 0u);
    EXPECT_EQ(index.at(3), 2u);
    EXPECT_FALSE(index.contains(0));
}

}  // namespace

namespace {

using diagram::CanonicalEdge;
using diagram::layout::BoxSide;

TEST(LayoutNumbering, ContentExtentIsTheUnionOfTheBoxes) {
    using Boxes = std::unordered_map<std::string, ::layout::NodeBox>;
    EXPECT_EQ(diagram::layout::content_extent(Boxes{}), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(diagram::layout::content_extent(Boxes{{"a", {{-50, 70}, {10, 20}}}}), glm::vec2(10.0f, 20.0f));
    // x runs from 0 to 40 and y from -5 to 20, which gives 40 by 25; the result is a size, not a
    // far corner.
    EXPECT_EQ(diagram::layout::content_extent(Boxes{{"a", {{0, 0}, {10, 20}}}, {"b", {{30, -5}, {10, 10}}}}),
              glm::vec2(40.0f, 25.0f));
}

TEST(LayoutNumbering, ReversedRoutesTurnBackAndExtraRoutesStay) {
    std::vector<std::vector<glm::vec2>> routes{{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}, {{4, 4}, {5, 5}}};
    // The third field marks a reversed edge, so just the first route is turned. The third route
    // has no edge and stays as it is.
    const std::vector<CanonicalEdge> edges{{"a", "b", 1}, {"b", "c", 0}};
    diagram::layout::reverse_reversed_routes(routes, edges);
    EXPECT_EQ(routes[0].front(), glm::vec2(1, 1));
    EXPECT_EQ(routes[1].front(), glm::vec2(2, 2));
    EXPECT_EQ(routes[2].front(), glm::vec2(4, 4));
}

TEST(LayoutNumbering, EdgeEndsSkipUnknownNames) {
    const std::vector<CanonicalEdge> edges{{"a", "b", 0}, {"a", "zz", 0}, {"b", "a", 1}};
    const std::unordered_map<std::string, std::uint32_t> ids{{"a", 1}, {"b", 2}};
    // Skipping the edge to zz does not shift the others: slot 12 still belongs to the third edge.
    const auto ends = diagram::layout::map_edge_ends(edges, {10, 11, 12}, ids);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.at(10), (diagram::layout::EdgeEnds{1, 2, BoxSide::Bottom, BoxSide::Top}));
    EXPECT_FALSE(ends.contains(11));
    EXPECT_EQ(ends.at(12).source, 2u);
}

TEST(LayoutNumbering, ReversedLayoutEdgeSwapsNamesAndPorts) {
    ::layout::LayoutEdge edge;
    // The label must be gone afterwards, since the call fills an edge object that may have been
    // used before.
    edge.label = "stale";
    ::layout::make_layout_edge(edge, {"from", ::layout::EdgePort{diagram::PortAxis::left_right, 12.0f}}, {"to", std::nullopt}, true, 2);
    EXPECT_EQ(edge.source, "to");
    EXPECT_EQ(edge.target, "from");
    EXPECT_FALSE(edge.source_port.has_value());
    ASSERT_TRUE(edge.target_port.has_value());
    EXPECT_EQ(edge.target_port->axis, diagram::PortAxis::left_right);
    EXPECT_FLOAT_EQ(edge.target_port->offset, 12.0f);
    EXPECT_EQ(edge.minlen, 2);
    EXPECT_TRUE(edge.label.empty());
}

}  // namespace
