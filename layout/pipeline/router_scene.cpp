/*
 * Turns a graph and its computed boxes into the edge router's input scene, and can bundle that
 * scene with labels and frames as a dump. Nodes are collected first, since the set of placed ids
 * helps decide which list an edge joins. The lists are then sorted, and only after that is the
 * layered structure added, because it is built from the finished lists. The dump path runs the
 * column pass first and hands the resulting structure, if there is one, to the scene builder.
 */
#include "layout/pipeline/router_scene.hpp"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "layout/pipeline/scene_structure.hpp"
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {
namespace {

// A left_right pin sits on a vertical side, where its offset runs along y, so it maps to the
// router's Y axis; other pins map to X.
std::optional<lumaret::router::EndpointPort> scene_port(const std::optional<EdgePortPin>& pin) {
    if (!pin) return std::nullopt;
    return lumaret::router::EndpointPort{pin->axis == PortAxis::left_right ? lumaret::router::PortAxis::Y : lumaret::router::PortAxis::X,
                                         pin->offset};
}

void combine(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// Zero stands for no pin. Multiplying the offset's bits by four leaves room for the axis, and the
// added 1 keeps a pin at offset 0.0 apart from no pin: with axis value 0 its term is 1.
std::uint64_t port_term(const std::optional<EdgePortPin>& pin) {
    if (!pin) return 0;
    return 4ull * std::bit_cast<std::uint32_t>(pin->offset) + static_cast<std::uint64_t>(pin->axis) + 1ull;
}

template <typename T>
void sort_by_id(std::vector<T>& list) {
    std::sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.id < b.id; });
}

}  // namespace

lumaret::router::Scene build_router_scene(const DiagramGraph& graph, const LayoutResult& layout,
                                          const LayeredStructure* structure, float arrow_len) {
    lumaret::router::Scene scene;
    scene.schema_version = 4;
    std::unordered_set<std::uint32_t> placed;
    placed.reserve(graph.nodes.size());

    for (const DiagramNode& node : graph.nodes) {
        // Nodes skipped here or for want of a box never enter placed, so an edge joining one to
        // another node goes to frame_edges.
        if (proxied_subgraph_id(node.id, graph) != 0) continue;
        auto it = layout.nodes.find(node.id);
        if (it == layout.nodes.end()) continue;
        const NodeBox& b = it->second;
        scene.nodes.push_back({node.id, {b.x, b.y, b.x + b.width, b.y + b.height}});
        placed.insert(node.id);
    }
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.line_style == model::LineStyle::Invisible || edge.unrouted != 0) continue;
        // A self-loop with a pinned end is not a plain loop: it falls through to the placed test
        // and, if its node has a box, is routed as a normal edge with ports.
        if (edge.from == edge.to && !edge.source_port && !edge.target_port) {
            scene.loops.push_back({edge.id, edge.from, edge.to});
        } else if (placed.contains(edge.from) && placed.contains(edge.to)) {
            // The graph holds no source marker length yet: no lead is kept for one.
            scene.edges.push_back({edge.id, edge.from, edge.to, arrow_len, 0.0f, scene_port(edge.source_port),
                                   scene_port(edge.target_port)});
        } else {
            scene.frame_edges.push_back({edge.id, edge.from, edge.to});
        }
    }
    // Sorting by id makes the lists independent of the graph's order. It comes before
    // build_scene_structure, which takes the order of its ranks and chains from them.
    sort_by_id(scene.nodes);
    sort_by_id(scene.edges);
    sort_by_id(scene.frame_edges);
    sort_by_id(scene.loops);
    if (structure != nullptr) scene.structure = build_scene_structure(*structure, layout.nodes, scene);
    return scene;
}

// Each combine depends on the hash so far, so the same nodes in another order give another key.
// Boxes are not mixed in: moving a node leaves the key as it was.
GraphTopologyKey graph_topology_key(const DiagramGraph& graph) {
    GraphTopologyKey key;
    for (const DiagramNode& node : graph.nodes) {
        if (proxied_subgraph_id(node.id, graph) != 0) continue;
        ++key.node_count;
        combine(key.hash, node.id);
    }
    for (const DiagramEdge& edge : graph.edges) {
        combine(key.hash, edge.id);
        combine(key.hash, edge.from);
        combine(key.hash, edge.to);
        combine(key.hash, port_term(edge.source_port));
        combine(key.hash, port_term(edge.target_port));
    }
    key.edge_count = graph.edges.size();
    return key;
}

bool is_lumaret_routable(const DiagramGraph& graph) { return !graph.has_bar_node(); }

SceneDumpOutcome dump_router_scene(const DiagramGraph& graph, const LayoutResult& layout,
                                   const ::layout::IColumnRefitter& refitter) {
    SceneDumpOutcome outcome;
    if (!is_lumaret_routable(graph)) {
        outcome.error = std::string(kBarSceneRefusal);
        return outcome;
    }
    const std::optional<LayeredStructure> structure = run_column_pass(graph, layout, refitter, &outcome.column_pass);
    lumaret::router::SceneDump dump;
    dump.scene = build_router_scene(graph, layout, structure ? &*structure : nullptr, kSceneArrowLength);
    for (const auto& node : dump.scene.nodes) {
        const DiagramNode* n = graph.find_node(node.id);
        dump.node_labels[node.id] = n != nullptr ? n->label : std::string{};
    }
    auto label_edges = [&](const auto& list) {
        for (const auto& e : list) {
            const DiagramEdge* edge = graph.find_edge(e.id);
            dump.edge_labels[e.id] = edge != nullptr ? edge->label : std::string{};
        }
    };
    label_edges(dump.scene.edges);
    label_edges(dump.scene.frame_edges);
    label_edges(dump.scene.loops);
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        auto box = layout.subgraph_boxes.find(sub.id);
        // A subgraph without a computed box gets no frame in the dump.
        if (box == layout.subgraph_boxes.end()) continue;
        dump.frames.push_back({sub.id, box->second.x, box->second.y, box->second.width, box->second.height, sub.label});
    }
    std::sort(dump.frames.begin(), dump.frames.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    // Label sizes come only from the column pass's structure, so a dump made without one lists
    // none.
    if (structure) {
        for (const auto& [edge, size] : structure->edge_label_sizes) dump.edge_label_sizes.push_back({edge, size.w, size.h});
        std::sort(dump.edge_label_sizes.begin(), dump.edge_label_sizes.end(),
                  [](const auto& a, const auto& b) { return a.edge < b.edge; });
    }
    outcome.dump = std::move(dump);
    return outcome;
}

}  // namespace diagram::layout
