/*
 * Checks how nodes get a position without a new layout: seeding new nodes next to placed
 * neighbours, indexing nodes by key, and applying stored geometry. Graphs are built from short
 * specs by graph_of. The seeding tests go through seed, which answers the callbacks from the same
 * specs and collects the positions that seed_new_nodes hands back.
 */
#include "app/rebuild/seeding.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace app::detail {
namespace {

// A node for the tests. Without a position it is not placed yet, and without a size the seeding
// has to assume one. The name is a bare pointer, so its text must outlive the spec.
struct NodeSpec {
    const char* name;
    std::optional<glm::vec2> position;
    std::optional<glm::vec2> size;
};

// Nodes are added first because edges look up their ends by name; an edge may name only nodes from
// the list. A name given both as node and as subgraph makes a node that stands for that subgraph.
diagram::DiagramGraph graph_of(const std::vector<NodeSpec>& nodes,
                               const std::vector<std::pair<const char*, const char*>>& edges,
                               const std::vector<const char*>& subgraphs = {}) {
    diagram::DiagramGraph graph;
    for (const NodeSpec& spec : nodes) {
        diagram::DiagramNode node;
        node.name = spec.name;
        graph.add_node(std::move(node));
    }
    for (const auto& [from, to] : edges) {
        diagram::DiagramEdge edge;
        edge.from = graph.find_node_by_name(from)->id;
        edge.to = graph.find_node_by_name(to)->id;
        graph.add_edge(std::move(edge));
    }
    for (const char* name : subgraphs) {
        diagram::DiagramSubgraph subgraph;
        subgraph.name = name;
        graph.add_subgraph(std::move(subgraph));
    }
    return graph;
}

using Placed = std::map<std::string, glm::vec2>;

Placed seed(const std::vector<NodeSpec>& nodes, const std::vector<std::pair<const char*, const char*>>& edges,
            const diagram::DiagramGraph& previous) {
    const diagram::DiagramGraph graph = graph_of(nodes, edges);
    std::map<std::string, NodeSpec> specs;
    for (const NodeSpec& spec : nodes) specs.emplace(spec.name, spec);
    SeedCallbacks callbacks;
    callbacks.known_position = [&](const diagram::DiagramNode& node) { return specs.at(node.name).position; };
    callbacks.known_size = [&](const diagram::DiagramNode& node) { return specs.at(node.name).size; };
    Placed placed;
    // Records just the nodes that the seeding places, so a node missing from the result was left
    // alone. The callbacks capture locals by reference, which is enough because they are used
    // during the call below.
    callbacks.set_position = [&](const diagram::DiagramNode& node, glm::vec2 p) { placed[node.name] = p; };
    seed_new_nodes(graph, previous, callbacks, 35.0f);
    return placed;
}

constexpr glm::vec2 kBox{100.0f, 40.0f};

TEST(SeedNewNodes, NewNodesGoBesideTheirAnchoredNeighbours) {
    const diagram::DiagramGraph before = graph_of({{"A", {}, {}}, {"B", {}, {}}}, {});
    struct Case {
        const char* name;
        std::vector<NodeSpec> nodes;
        std::vector<std::pair<const char*, const char*>> edges;
        Placed want;
    };
    // The gap is 35. Under an anchor at (10, 20) that is 40 high, N goes to y = 20 + 40 + 35 = 95.
    // When (0, 75) is taken, M gets the top left cell of the ring around it, (0 - 135, 75 - 75) =
    // (-135, 0). A new node without a placed neighbour goes right of everything, at 0 + 100 + 35 =
    // 135, and the next one at 270.
    const Case cases[] = {
        {"below the anchor at the node spacing",
         {{"A", glm::vec2(10, 20), kBox}, {"N", {}, glm::vec2(80, 30)}},
         {{"A", "N"}},
         {{"N", {10, 95}}}},
        {"an unknown size counts as 100 by 40",
         {{"A", glm::vec2(0, 0), {}}, {"N", {}, {}}},
         {{"N", "A"}},
         {{"N", {0, 75}}}},
        {"a second new node takes the first free ring cell",
         {{"A", glm::vec2(0, 0), kBox}, {"N", {}, kBox}, {"M", {}, kBox}},
         {{"A", "N"}, {"A", "M"}},
         {{"N", {0, 75}}, {"M", {-135, 0}}}},
        {"a neighbour that is new too is no anchor",
         {{"A", glm::vec2(0, 0), kBox}, {"N", {}, kBox}, {"M", {}, kBox}},
         {{"N", "M"}},
         {{"N", {135, 0}}, {"M", {270, 0}}}},
        {"a node the previous graph had stays out",
         {{"A", glm::vec2(0, 0), kBox}, {"B", {}, kBox}, {"N", {}, kBox}},
         {{"B", "N"}},
         {{"N", {135, 0}}}},
        {"nothing without an anchor", {{"N", {}, kBox}, {"M", {}, kBox}}, {{"N", "M"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seed(c.nodes, c.edges, before), c.want);
    }
}

TEST(SeedNewNodes, NothingWithoutAPreviousGraph) {
    const std::vector<NodeSpec> nodes{{"A", glm::vec2(0, 0), kBox}, {"N", {}, kBox}};
    // A has a position and N is linked to it, but with an empty previous graph no node counts as
    // newly added to it.
    EXPECT_TRUE(seed(nodes, {{"A", "N"}}, diagram::DiagramGraph{}).empty());
    // Nodes standing for subgraphs do not count as the previous graph's.
    const diagram::DiagramGraph frames_only = graph_of({{"G", {}, {}}}, {}, {"G"});
    EXPECT_TRUE(seed(nodes, {{"A", "N"}}, frames_only).empty());
}

// A box ring after ring around the first choice, the last resort right of
// everything.
TEST(SeedNewNodes, CrowdedSpotsFallBackRightOfEverything) {
    const diagram::DiagramGraph before = graph_of({{"A", {}, {}}}, {});
    std::vector<NodeSpec> nodes{{"A", glm::vec2(0, 0), kBox}};
    std::vector<std::pair<const char*, const char*>> edges;
    // The specs keep c_str pointers into these strings, so the list is complete before the first
    // pointer is taken and does not change afterwards.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 12; ++i) out.push_back("N" + std::to_string(i));
        return out;
    }();
    for (const std::string& name : names) {
        nodes.push_back({name.c_str(), {}, kBox});
        edges.emplace_back("A", name.c_str());
    }
    const Placed placed = seed(nodes, edges, before);
    ASSERT_EQ(placed.size(), names.size());
    // No two placed boxes come closer than the gap.
    std::vector<glm::vec2> all{{0, 0}};
    for (const auto& [name, p] : placed) all.push_back(p);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // Distance on one axis is enough: 135 between left edges or 75 between top edges. The
            // 0.01 allows for float rounding.
            const bool apart = std::abs(all[i].x - all[j].x) >= kBox.x + 35.0f - 0.01f ||
                               std::abs(all[i].y - all[j].y) >= kBox.y + 35.0f - 0.01f;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
}

TEST(NodeKeys, IndexAndReKey) {
    diagram::DiagramGraph graph = graph_of({{"A", {}, {}}, {"G", {}, {}}, {"", {}, {}}}, {}, {"G"});
    NodeIdsByKey ids;
    index_nodes_by_key(ids, graph);
    // G is left out because it stands for a subgraph, and the node with the empty name because it
    // has no key.
    EXPECT_EQ(ids, (NodeIdsByKey{{"A", graph.find_node_by_name("A")->id}}));
    const model_bridge::ImportNameMap keys{{"A", "el_a"}, {"G", "el_g"}};
    // The key G has an element but no indexed node, so el_g drops out instead of getting a made-up
    // id.
    EXPECT_EQ(node_ids_by_element(keys, ids), (ElementNodeMap{{"el_a", graph.find_node_by_name("A")->id}}));
}

TEST(ApplyStoredGeometry, FramedSubgraphsWithMembersNeedAStoredBox) {
    diagram::DiagramGraph graph = graph_of({{"A", {}, {}}, {"B", {}, {}}}, {}, {"F", "E"});
    graph.find_subgraph_by_name_mut("F")->framed = 1;
    // F gets a member while E stays empty; this is what makes the two frames differ below.
    graph.find_subgraph_by_name_mut("F")->members = {graph.find_node_by_name("A")->id};
    graph.find_subgraph_by_name_mut("E")->framed = 1;
    model::ViewLayout stored;
    const auto entry = [](float x, float y, float w, float h, bool sized) {
        model::NodeLayout e;
        e.x = x;
        e.y = y;
        e.has_position = true;
        if (sized) {
            e.w = w;
            e.h = h;
            e.has_size = true;
        }
        e.z_order = 3;
        return e;
    };
    stored.nodes["el_a"] = entry(10, 20, 50, 30, true);
    stored.nodes["el_b"] = entry(70, 80, 0, 0, false);
    // Position without size. F has a member and so gets no box from this, while E, without
    // members, gets one of size zero at its position.
    stored.nodes["el_f"] = entry(0, 0, 0, 0, false);
    stored.nodes["el_e"] = entry(300, 5, 0, 0, false);
    model::ResolvedView view;
    view.layout = &stored;
    const model_bridge::ImportNameMap keys{{"A", "el_a"}, {"B", "el_b"}, {"F", "el_f"}, {"E", "el_e"}};
    diagram::layout::LayoutResult layout;
    apply_stored_geometry(layout, graph, keys, view);
    const diagram::layout::NodeBox a = layout.nodes.at(graph.find_node_by_name("A")->id);
    EXPECT_EQ(a, (diagram::layout::NodeBox{{10, 20, 50, 30}, 3}));
    EXPECT_EQ(layout.nodes.at(graph.find_node_by_name("B")->id), (diagram::layout::NodeBox{{70, 80, 0, 0}, 3}));
    EXPECT_FALSE(layout.subgraph_boxes.contains(graph.find_subgraph_by_name("F")->id));
    EXPECT_EQ(layout.subgraph_boxes.at(graph.find_subgraph_by_name("E")->id), (ui2::Rect{300, 5, 0, 0}));

    // The view points at stored, so the change is seen by the next call, and with a size F now
    // gets its box in the same layout.
    stored.nodes["el_f"] = entry(1, 2, 200, 100, true);
    apply_stored_geometry(layout, graph, keys, view);
    EXPECT_EQ(layout.subgraph_boxes.at(graph.find_subgraph_by_name("F")->id), (ui2::Rect{1, 2, 200, 100}));
}

}  // namespace
}  // namespace app::detail
