/*
 * Checks how a laid-out graph is turned into a router scene, how that scene is written as JSON,
 * and what counts as a change of topology. A shared fixture supplies the nodes and their boxes;
 * the tests add the edges they need and read back the lists of the scene, mostly by id. Scenes are
 * built with and without a layered structure, and the dump is also tested on a graph it must
 * refuse. The topology key is computed from the graph alone, so its test does not depend on the
 * boxes.
 */
#include "layout/pipeline/router_scene.hpp"

#include <gtest/gtest.h>

#include "lumaret/router/scene_file.hpp"
#include "tests/routing/routing_graphs.hpp"

namespace {

using namespace diagram;
using namespace diagram::layout;
using diagram::layout::testing::add_edge;
using diagram::layout::testing::add_subgraph;
using diagram::layout::testing::make_node;
using diagram::layout::testing::proxy_node;

// Keeps the order of the list, so comparing the ids also pins how the scene sorts its entries.
std::vector<std::uint32_t> ids_of(const auto& list) {
    std::vector<std::uint32_t> ids;
    for (const auto& item : list) ids.push_back(item.id);
    return ids;
}

// Nodes a, b, c placed; d not placed; g stands for a subgraph.
struct SceneGraph {
    DiagramGraph graph;
    LayoutResult layout;
    std::uint32_t a = 0, b = 0, c = 0, d = 0, g = 0;

    SceneGraph() {
        // c goes in before a, so it has the lower id, and sorting by id gives c, a, b rather than
        // the order of the names.
        c = graph.add_node(make_node("c"));
        a = graph.add_node(make_node("a"));
        b = graph.add_node(make_node("b"));
        d = graph.add_node(make_node("d"));
        g = graph.add_node(proxy_node("grp"));
        add_subgraph(graph, "grp", {c});
        // The box of g runs from 90 to 150 across and from -10 to 30 down, so it encloses c. d
        // gets no entry, which is what makes it unplaced.
        layout.nodes = {{a, {0, 0, 40, 20}}, {b, {0, 100, 40, 20}}, {c, {100, 0, 40, 20}}, {g, {90, -10, 60, 40}}};
    }
};

// An edge between two placed plain nodes is routed, one that touches a subgraph's node or an
// unplaced node goes to frame_edges, and a self-loop without ports goes to loops. Invisible and
// flagged edges appear in no list.
TEST(RouterScene, EdgesAreSortedIntoRoutedFrameAndLoopListsByTheirEnds) {
    SceneGraph s;
    DiagramGraph& graph = s.graph;
    const std::uint32_t to_b = add_edge(graph, s.a, s.b);
    const std::uint32_t earlier = add_edge(graph, s.c, s.a);
    const std::uint32_t loop = add_edge(graph, s.a, s.a);
    const std::uint32_t ported_loop = add_edge(graph, s.b, s.b);
    // A port turns a self-loop into an ordinary routed edge, unlike the bare loop on a.
    graph.find_edge_mut(ported_loop)->source_port = EdgePortPin{PortAxis::left_right, 5.0f};
    const std::uint32_t into_group = add_edge(graph, s.a, s.g);
    const std::uint32_t to_unplaced = add_edge(graph, s.d, s.b);
    const std::uint32_t invisible = add_edge(graph, s.a, s.c);
    graph.find_edge_mut(invisible)->line_style = model::LineStyle::Invisible;
    const std::uint32_t unrouted = add_edge(graph, s.b, s.c);
    graph.find_edge_mut(unrouted)->unrouted = 1;
    const std::uint32_t axis_two = add_edge(graph, s.b, s.c);
    // The raw value 2 must come out as axis X, with its offset of 7.5 unchanged.
    graph.find_edge_mut(axis_two)->target_port = EdgePortPin{static_cast<PortAxis>(2), 7.5f};

    // The null pointer leaves the scene without a structure, and 9 is passed on as the arrow
    // length, checked below on the ported loop.
    const lumaret::router::Scene scene = build_router_scene(graph, s.layout, nullptr, 9.0f);

    EXPECT_EQ(scene.schema_version, 4u);
    EXPECT_EQ(ids_of(scene.nodes), (std::vector<std::uint32_t>{s.c, s.a, s.b}));  // graph ids ascending
    EXPECT_EQ(scene.nodes[1].box, (lumaret::router::Box{0, 0, 40, 20}));
    EXPECT_EQ(ids_of(scene.edges), (std::vector<std::uint32_t>{to_b, earlier, ported_loop, axis_two}));
    EXPECT_EQ(ids_of(scene.frame_edges), (std::vector<std::uint32_t>{into_group, to_unplaced}));
    EXPECT_EQ(ids_of(scene.loops), (std::vector<std::uint32_t>{loop}));
    EXPECT_FALSE(scene.structure.has_value());

    // Index 2 is the ported loop: left_right becomes the router's Y axis, and the end without a
    // pin stays empty.
    const lumaret::router::SceneEdge& ported = scene.edges[2];
    EXPECT_EQ(ported.arrow_len, 9.0f);
    ASSERT_TRUE(ported.from_port.has_value());
    EXPECT_EQ(ported.from_port->axis, lumaret::router::PortAxis::Y);
    EXPECT_FALSE(ported.to_port.has_value());
    ASSERT_TRUE(scene.edges[3].to_port.has_value());
    EXPECT_EQ(scene.edges[3].to_port->axis, lumaret::router::PortAxis::X);
    EXPECT_EQ(scene.edges[3].to_port->offset, 7.5f);
}

TEST(RouterScene, AStructureTravelsWithTheScene) {
    SceneGraph s;
    const std::uint32_t e = add_edge(s.graph, s.a, s.b);
    LayeredStructure structure;
    structure.node_ranks = {{s.a, {0, 0, 0}}, {s.b, {0, 0, 1}}, {s.d, {0, 0, 1}}};
    // The chain names an edge that is in the scene, so it is carried over.
    structure.chains = {{e, {{20, 20}, {20, 100}}}};
    const lumaret::router::Scene scene = build_router_scene(s.graph, s.layout, &structure, 11.0f);
    ASSERT_TRUE(scene.structure.has_value());
    EXPECT_EQ(scene.structure->ranks.size(), 2u);  // d is not placed
    EXPECT_EQ(scene.structure->chains.size(), 1u);
}

TEST(GraphTopologyKey, CountsPlainNodesAndEveryEdgeWithItsPorts) {
    SceneGraph s;
    const std::uint32_t e = add_edge(s.graph, s.a, s.b);
    // a, b, c and d count whether or not they are placed, since the key sees no layout.
    const GraphTopologyKey base = graph_topology_key(s.graph);
    EXPECT_EQ(base.node_count, 4u);  // the subgraph's node is left out
    EXPECT_EQ(base.edge_count, 1u);

    // Grouping alone must not change the key: the copy gains a proxy node and a subgraph and still
    // compares equal.
    DiagramGraph other_group = s.graph;
    other_group.add_node(proxy_node("grp2"));
    add_subgraph(other_group, "grp2", {s.b});
    EXPECT_EQ(graph_topology_key(other_group), base);

    DiagramGraph ported = s.graph;
    ported.find_edge_mut(e)->source_port = EdgePortPin{PortAxis::top_bottom, 4.0f};
    const GraphTopologyKey with_port = graph_topology_key(ported);
    EXPECT_NE(with_port, base);
    // Moving the pin from 4 to 5 on the same axis is enough for a new key, so the offset takes
    // part in it and not just the presence of a port.
    ported.find_edge_mut(e)->source_port->offset = 5.0f;
    EXPECT_NE(graph_topology_key(ported), with_port);

    DiagramGraph hidden = s.graph;
    hidden.find_edge_mut(e)->line_style = model::LineStyle::Invisible;
    EXPECT_EQ(graph_topology_key(hidden), base);  // still counted, same ends
    // The second edge raises the count from 1 to 2, which the key has to show.
    add_edge(hidden, s.a, s.c);
    EXPECT_NE(graph_topology_key(hidden), base);
}

TEST(SceneDump, WritesTheDocumentedKeysAndRefusesABarGraph) {
    SceneGraph s;
    const std::uint32_t e = add_edge(s.graph, s.a, s.b);
    add_edge(s.graph, s.a, s.g);
    s.graph.find_edge_mut(e)->target_port = EdgePortPin{PortAxis::left_right, 3.0f};
    // Neither bands nor channels are filled in, so the dump has to derive them from the ranks and
    // the boxes.
    s.layout.layered = LayeredStructure{};
    s.layout.layered->node_ranks = {{s.a, {0, 0, 0}}, {s.b, {0, 0, 1}}};
    // The snapshot repeats the present boxes of a and b; a box that differed would count as a
    // move.
    s.layout.layered->node_snapshot = {{s.a, {0, 0, 40, 20, 0}}, {s.b, {0, 100, 40, 20, 0}}};
    s.layout.layered->chains = {{e, {{20, 20}, {20, 100}}}};
    const ::layout::DagreColumnRefitter refitter;

    const SceneDumpOutcome outcome = dump_router_scene(s.graph, s.layout, refitter);
    ASSERT_TRUE(outcome.dump.has_value()) << outcome.error;
    EXPECT_FALSE(outcome.column_pass.ran);  // nothing moved since the snapshot
    const nlohmann::json doc = lumaret::router::scene_to_json(*outcome.dump);

    const auto& node = doc.at("nodes").at(0);
    for (const char* key : {"id", "x", "y", "w", "h"}) EXPECT_TRUE(node.contains(key)) << key;
    const auto& edge = doc.at("edges").at(0);
    for (const char* key : {"id", "src", "dst", "arrow_len", "source_marker_len"}) EXPECT_TRUE(edge.contains(key)) << key;
    EXPECT_EQ(edge.at("to_port").at("axis"), "y");
    EXPECT_EQ(edge.at("to_port").at("offset"), 3.0);
    // The edge from a to g ends on the subgraph's node, so it is written under synthesised and not
    // among the routed edges.
    EXPECT_EQ(doc.at("synthesised").at("frame_edges").size(), 1u);
    EXPECT_TRUE(doc.at("synthesised").at("loops").empty());
    const auto& structure = doc.at("structure");
    EXPECT_EQ(structure.at("direction"), "TB");
    for (const char* key : {"domains", "component_extents", "ranks", "chains", "bands", "channels"}) {
        EXPECT_TRUE(structure.contains(key)) << key;
    }
    EXPECT_EQ(structure.at("chains").at(0).at("edge"), e);
    // Rank 0 covers 0 to 20 and rank 1 covers 100 to 120, which gives two bands and one gap
    // between them, listed after rank 0.
    EXPECT_EQ(structure.at("bands").size(), 2u);
    EXPECT_EQ(structure.at("channels").at(0).at("after_rank"), 0);

    std::vector<std::uint32_t> ids;
    for (const auto& n : doc.at("nodes")) ids.push_back(n.at("id"));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    // The bar is given no box, and is_lumaret_routable takes no layout: the graph alone decides
    // the refusal. The wording of the error is pinned in full.
    s.graph.add_node(make_node("fork", model::NodeShape::Bar));
    EXPECT_FALSE(is_lumaret_routable(s.graph));
    const SceneDumpOutcome refused = dump_router_scene(s.graph, s.layout, refitter);
    EXPECT_FALSE(refused.dump.has_value());
    EXPECT_EQ(refused.error,
              "the product does not route a graph with a fork/join bar (the engine's geometry stands), so it has no "
              "scene to dump");
}

// With no nodes there is no bar that could rule the graph out.
TEST(SceneDump, AGraphWithoutNodesIsRoutable) { EXPECT_TRUE(is_lumaret_routable(DiagramGraph{})); }

}  // namespace
