/*
 * Pins down how edge routes are cleaned, how a graph's edges are reduced to one number, and how a
 * finished layout is shifted. The route and shift tests fill a LayoutResult by hand, change it in
 * place and read it back under the same keys; the signature test compares numbers taken before and
 * after edits to a graph. Apart from zero for a graph without edges, no signature value is fixed,
 * just which ones must match or differ.
 */
#include "layout/flowchart/layout_result_ops.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace {

using diagram::layout::edge_topology_signature;
using diagram::layout::normalize_edge_routes;
using diagram::layout::translate_layout_result;
using Route = std::vector<glm::vec2>;

TEST(NormalizeEdgeRoutes, DropsRepeatsAndKeepsBothEnds) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Route in;
        Route out;
    };
    // Points closer than some gap between 0.0005 and 0.002 count as repeats. The first point stays
    // over its near copies, but the last point wins over the one before it: {10, 0.0002} gives way
    // to the end {10, 0}. Two points stay two even when equal, and a longer-than-one route with a
    // non-finite end is emptied.
    const Case cases[] = {
        {{{0, 0}, {0, 0.0005f}, {10, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {{{0, 0}, {inf, 0}, {10, 0}}, {{0, 0}, {inf, 0}, {10, 0}}},  // only the ends must be finite
        {{{0, 0}, {10, inf}}, {}},
        {{{nan, 0}, {10, 0}}, {}},
        {{{5, 5}}, {{5, 5}}},
        {{{inf, 5}}, {{inf, 5}}},  // a single point is left alone
        {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
        {{{0, 0}, {5, 0}, {10, 0.0002f}, {10, 0}}, {{0, 0}, {5, 0}, {10, 0}}},
        {{{0, 0}, {0.002f, 0}, {0.004f, 0}}, {{0, 0}, {0.002f, 0}, {0.004f, 0}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        diagram::layout::LayoutResult result;
        result.edge_routes[1] = cases[i].in;
        normalize_edge_routes(result);
        // at() throws on a missing key, so an emptied route must keep its entry.
        EXPECT_EQ(result.edge_routes.at(1), cases[i].out) << "case " << i;
    }
}

TEST(EdgeTopologySignature, FollowsTheRoutableEdgesOnly) {
    diagram::DiagramGraph graph;
    const auto a = layout::testing::add_node(graph, "a");
    const auto b = layout::testing::add_node(graph, "b");
    EXPECT_EQ(edge_topology_signature(graph), 0u);
    const auto ab = layout::testing::add_edge(graph, a, b);
    layout::testing::add_edge(graph, b, a);
    const std::uint64_t base = edge_topology_signature(graph);
    EXPECT_NE(base, 0u);

    // Reordering the edges changes nothing.
    diagram::DiagramGraph reordered = graph;
    std::swap(reordered.edges[0], reordered.edges[1]);
    EXPECT_EQ(edge_topology_signature(reordered), base);

    // An invisible edge and a plain self-loop do not count; a self-loop with
    // a port does.
    diagram::DiagramGraph more = graph;
    // This edge runs parallel to one that counts, so counting it by mistake would show in the
    // number.
    const auto hidden = layout::testing::add_edge(more, a, b);
    more.find_edge_mut(hidden)->line_style = model::LineStyle::Invisible;
    const auto loop = layout::testing::add_edge(more, a, a);
    EXPECT_EQ(edge_topology_signature(more), base);
    more.find_edge_mut(loop)->source_port = diagram::EdgePortPin{diagram::PortAxis::left_right, 10.0f};
    EXPECT_NE(edge_topology_signature(more), base);

    // A port, and any change of its offset or side, changes it.
    diagram::DiagramEdge& edge = *graph.find_edge_mut(ab);
    edge.target_port = diagram::EdgePortPin{diagram::PortAxis::left_right, 10.0f};
    const std::uint64_t with_port = edge_topology_signature(graph);
    EXPECT_NE(with_port, base);
    // A quarter unit is enough, so offsets may not be rounded to whole units before they enter the
    // signature.
    edge.target_port->offset = 10.25f;
    EXPECT_NE(edge_topology_signature(graph), with_port);
    edge.target_port = diagram::EdgePortPin{diagram::PortAxis::top_bottom, 10.0f};
    EXPECT_NE(edge_topology_signature(graph), with_port);
    // The same port on the other end is another topology.
    edge.target_port.reset();
    // Axis and offset equal those behind with_port, which leaves the end as the one difference.
    edge.source_port = diagram::EdgePortPin{diagram::PortAxis::left_right, 10.0f};
    EXPECT_NE(edge_topology_signature(graph), with_port);
}

TEST(TranslateLayoutResult, MovesBoxesAndRoutePointsButNotSizes) {
    diagram::layout::LayoutResult result;
    // The last of the five numbers, 7, stays as it is along with width and height.
    result.nodes[1] = {10, 20, 30, 40, 7};
    result.subgraph_boxes[2] = {0, 0, 100, 50};
    result.edge_routes[3] = {{1, 1}, {5, 1}};
    translate_layout_result(result, {-10, 5});
    EXPECT_EQ(result.nodes.at(1), (diagram::layout::NodeBox{0, 25, 30, 40, 7}));
    EXPECT_EQ(result.subgraph_boxes.at(2), (ui2::Rect{-10, 5, 100, 50}));
    EXPECT_EQ(result.edge_routes.at(3), (Route{{-9, 6}, {-5, 6}}));
}

TEST(TranslateLayoutResult, MovesTheLayeredRecordAlongEachDomainsRankAxis) {
    diagram::layout::LayoutResult result;
    diagram::layout::LayeredStructure& layered = result.layered.emplace();
    layered.direction = diagram::Direction::top_bottom;
    // Domain 0 has no entry here; its bands follow layered.direction, while domain 1 brings its
    // own direction.
    layered.domains.push_back({.id = 1, .parent = 0, .direction = diagram::Direction::left_right});
    layered.chains[3] = {{1, 1}, {5, 1}};
    layered.node_snapshot[1] = {10, 20, 30, 40, 7};
    // Both bands start as 0 to 10 but take different parts of (-10, 5): the root takes y and
    // begins at 5, domain 1 takes x and begins at -10.
    layered.bands.push_back({.domain = 0, .lo = 0, .hi = 10});
    layered.bands.push_back({.domain = 1, .lo = 0, .hi = 10});
    layered.channels.push_back({.domain = 1, .after_rank = 0, .lo = 10, .hi = 20});
    translate_layout_result(result, {-10, 5});
    EXPECT_EQ(layered.chains.at(3), (Route{{-9, 6}, {-5, 6}}));
    EXPECT_EQ(layered.node_snapshot.at(1), (diagram::layout::NodeBox{0, 25, 30, 40, 7}));
    EXPECT_EQ(layered.bands[0].lo, 5.0f) << "the root ranks run down";
    EXPECT_EQ(layered.bands[1].lo, -10.0f) << "the nested domain's run across";
    EXPECT_EQ(layered.channels[0].hi, 10.0f);
}

}  // namespace
