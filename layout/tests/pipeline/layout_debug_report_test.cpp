/*
 * Checks the plain-text report of a layout, from the graph to the final string.
 * build_layout_debug_report gathers nodes, components, edges and subgraphs from the graph, the
 * layout and a layer map, and format_layout_debug_report prints the result. The builder gets no
 * engine or file name, so the caller sets them between the two steps. capture_debug_edges fills
 * the edge list from engine edges instead of a graph. The number helpers are checked on their own.
 */
#include "layout/pipeline/layout_debug_report.hpp"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "../routing/routing_graphs.hpp"

namespace {

using namespace diagram::layout;
namespace t = diagram::layout::testing;

// A -> B through two ranks, B -> C labelled, a node G that stands for the
// subgraph G, and a node D on its own.
struct Fixture {
    diagram::DiagramGraph graph;
    LayoutResult layout;
    NodeLayerMap layers;

    Fixture() {
        // Ids follow the order of these calls, A = 1 to Dee = 5, and the expected text relies on
        // that. Dummies are numbered after the highest node id, so they start at 6.
        const auto a = graph.add_node(t::make_node("A"));
        const auto b = graph.add_node(t::make_node("B"));
        const auto c = graph.add_node(t::make_node("C"));
        const auto g = graph.add_node(t::make_node("G"));
        const auto d = graph.add_node(t::make_node("Dee"));
        diagram::DiagramSubgraph sub;
        sub.name = "G";
        graph.add_subgraph(std::move(sub));
        const auto ab = t::add_edge(graph, a, b);
        const auto bc = t::add_edge(graph, b, c, "yes");
        t::add_edge(graph, c, g);
        // g gets no box on purpose: the report then prints zeros for its position and size.
        layout.nodes[a] = {10, 20, 80, 40, 0};
        layout.nodes[b] = {10, 220, 80, 40, 0};
        layout.nodes[c] = {200, 320, 60, 40, 0};
        layout.nodes[d] = {300, 20, 50, 30, 0};
        layout.edge_routes[ab] = {{50, 60}, {50, 110}, {52, 160}, {50, 220}};
        layout.edge_routes[bc] = {{90, 240}, {200, 340}};
        layout.subgraph_boxes[graph.subgraphs.front().id] = {150, 300, 200, 120};
        LayeredStructure structure;
        // These points differ slightly from the inner points of the route. The report prints the
        // route's (50, 110) and (52, 160), not (49, 112) and (51, 158), which shows where dummy
        // positions come from.
        structure.chains[ab] = {{49, 112}, {51, 158}};
        structure.chains[bc] = {{120, 280}};  // a two-point route makes none
        layout.layered = structure;
        // d is left out, so Dee is printed under layer -1, the same layer the dummies get.
        layers = {{a, 0}, {b, 2}, {c, 3}, {g, 4}};
    }
};

TEST(LayoutDebugReport, ListsComponentsLayersEdgesAndSubgraphs) {
    Fixture f;
    LayoutDebugReport report = build_layout_debug_report(f.graph, f.layout, f.layers);
    report.engine = "dagre";
    report.file = "flow.mmd";
    // The proxy G is also counted among the 5 real nodes. Components follow the edges: A, B, C and
    // G hang together, while Dee has no edge and forms component 1.
    EXPECT_EQ(format_layout_debug_report(report),
              "=== Layout Debug Report ===\n"
              "Engine: dagre\n"
              "File: flow.mmd\n"
              "Direction: TopBottom\n"
              "Nodes: 5 real, 2 dummy, 1 proxy\n"
              "\n"
              "=== Component 0 ===\n"
              "--- Layer -1 ---\n"
              "  [6] [dummy]    pos=(50.0, 110.0) size=(0.0, 0.0) edge=1\n"
              "  [7] [dummy]    pos=(52.0, 160.0) size=(0.0, 0.0) edge=1\n"
              "--- Layer 0 ---\n"
              "  [1] A         pos=(10.0, 20.0) size=(80.0, 40.0)\n"
              "--- Layer 2 ---\n"
              "  [2] B         pos=(10.0, 220.0) size=(80.0, 40.0)\n"
              "--- Layer 3 ---\n"
              "  [3] C         pos=(200.0, 320.0) size=(60.0, 40.0)\n"
              "--- Layer 4 ---\n"
              "  [4] G [proxy] pos=(0.0, 0.0) size=(0.0, 0.0)\n"
              "\n"
              "=== Component 1 ===\n"
              "--- Layer -1 ---\n"
              "  [5] Dee       pos=(300.0, 20.0) size=(50.0, 30.0)\n"
              "\n"
              "--- Edges ---\n"
              "  Edge [1] A -> B: 4 waypoints (dummy chain: [6, 7])\n"
              "    [0] (50.0, 60.0)\n"
              "    [1] (50.0, 110.0)\n"
              "    [2] (52.0, 160.0)\n"
              "    [3] (50.0, 220.0)\n"
              "  Edge [2] B -> C [\"yes\"]: 2 waypoints\n"
              "    [0] (90.0, 240.0)\n"
              "    [1] (200.0, 340.0)\n"
              "  Edge [3] C -> G: 0 waypoints\n"
              "\n"
              "--- Subgraphs ---\n"
              "  [1] G pos=(150.0, 300.0) size=(200.0, 120.0)\n"
              "\n");
}

TEST(LayoutDebugReport, NoLayeredStructureMeansNoDummies) {
    Fixture f;
    // The route of A -> B keeps its two inner points, so bends alone do not make dummies; the
    // layered structure has to be there too.
    f.layout.layered.reset();
    const LayoutDebugReport report = build_layout_debug_report(f.graph, f.layout, f.layers);
    EXPECT_EQ(report.dummy_count, 0u);
    for (const LayoutDebugEdge& edge : report.edges) EXPECT_TRUE(edge.dummy_chain.empty());
}

TEST(LayoutDebugReport, EmptyReportPrintsItsFixedLines) {
    const LayoutDebugReport report = build_layout_debug_report(diagram::DiagramGraph{}, LayoutResult{}, {});
    // The engine and file lines vanish when their strings are empty, and no component section
    // appears. The edge and subgraph headings stay, with "(none)" standing in for missing
    // subgraphs.
    EXPECT_EQ(format_layout_debug_report(report),
              "=== Layout Debug Report ===\nDirection: TopBottom\nNodes: 0 real, 0 dummy, 0 proxy\n\n"
              "--- Edges ---\n\n--- Subgraphs ---\n  (none)\n\n");
}

TEST(LayoutDebugReport, EdgeToAnUnknownNodeJoinsItsSourcesComponent) {
    diagram::DiagramGraph graph;
    const auto a = graph.add_node(t::make_node("A"));
    t::add_edge(graph, a, 42);
    const auto components = find_connected_components(graph);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0], (std::vector<std::uint32_t>{a, 42}));
    const LayoutDebugReport report = build_layout_debug_report(graph, LayoutResult{}, {});
    // The unknown id 42 counts as a real node because the count goes by component members, not by
    // the graph's node list. Its name is then the empty string.
    EXPECT_EQ(report.real_count, 2u);
    EXPECT_EQ(report.edges.at(0).target, "");
}

TEST(LayoutDebugReport, CaptureTakesOneEdgePerSlottedLayoutEdge) {
    LayoutResult layout;
    layout.edge_routes[7] = {{0, 0}, {5, 5}};
    std::vector<::layout::LayoutEdge> edges(2);
    edges[0].source = "a";
    edges[0].target = "b";
    edges[1].label = "x";
    LayoutDebugReport report;
    // Edges and slots pair by index. Slot 9 has no engine edge and adds nothing, while slot 8 has
    // an edge but no route and gives one without waypoints.
    capture_debug_edges(report, edges, {7, 8, 9}, layout);
    ASSERT_EQ(report.edges.size(), 2u);
    EXPECT_EQ(report.edges[0].waypoints.size(), 2u);
    EXPECT_EQ(report.edges[0].source, "a");
    EXPECT_TRUE(report.edges[1].waypoints.empty());
    EXPECT_EQ(report.edges[1].label, "x");
}

TEST(LayoutDebugReport, NumbersRoundToEvenWithOneDigit) {
    const float inf = std::numeric_limits<float>::infinity();
    // 2.25 and 0.75 are exact in binary, so they are true ties and go to the even digit: 2.2 and
    // 0.8. Negative zero keeps its sign, infinities are spelled out, and a finite value as large
    // as 1e30 becomes "?".
    const struct {
        float value;
        const char* text;
    } cases[] = {{2.25f, "2.2"}, {0.75f, "0.8"}, {-0.0f, "-0.0"}, {12.0f, "12.0"}, {-3.46f, "-3.5"},
                 {inf, "inf"},   {-inf, "-inf"}, {1e30f, "?"},     {-1e30f, "?"}};
    for (const auto& c : cases) EXPECT_EQ(format_debug_number(c.value), c.text) << c.value;
    EXPECT_EQ(format_debug_position({1, 2}), "pos=(1.0, 2.0)");
    EXPECT_EQ(format_debug_size({3, 4}), "size=(3.0, 4.0)");
}

TEST(LayoutDebugReport, CommaLocaleStillPrintsPoints) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    // EXPECT rather than ASSERT matters here: a failure must not leave the test before the
    // process-wide locale is restored.
    EXPECT_EQ(format_debug_number(10.0f), "10.0");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
