/*
 * Lays out class diagrams through a layout engine and turns its output into boxes and routes keyed
 * by graph ids. Id maps are built first and used by the later stages to translate names and edge
 * positions. Groups without a box are then fitted around their members, and edges go to a router
 * or to the straight-line fallback. A second path stops before routing and hands back the
 * structure with the engine's layered data.
 */
#include "layout/routing/class_layout.hpp"

#include <algorithm>
#include <utility>

#include "diagram/graph.hpp"
#include "layout/flowchart/flowchart_layout.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/engine_adoption.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout::classdiag {

namespace {

constexpr float kGroupSide = 16.0f;
constexpr float kGroupBottom = 12.0f;
// Stands in when a group reports a title band of zero or less.
constexpr float kDefaultTitleBand = 20.0f;
constexpr float kEmptyGroupWidth = 120.0f;

// Connects the engine's names and edge indexes with graph ids. With a graph the node ids are its
// own; without one they are the input position plus one, so the first node gets 1. If a name
// occurs twice, the first id is kept.
EngineIdMaps engine_maps(const ::layout::LayoutInput& input, const std::vector<CanonicalEdge>& edges,
                         const std::vector<std::uint32_t>& edge_slots,
                         const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                         const DiagramGraph* graph) {
    EngineIdMaps maps;
    if (graph != nullptr) {
        maps.node_ids.reserve(graph->nodes.size());
        for (const DiagramNode& node : graph->nodes) maps.node_ids.try_emplace(node.name, node.id);
    } else {
        for (std::size_t i = 0; i < input.nodes.size(); ++i)
            maps.node_ids.try_emplace(input.nodes[i].id, static_cast<std::uint32_t>(i + 1));
    }
    // Slots are accepted when there is one per input edge. Otherwise edges are numbered from 1,
    // because slot 0 means that no graph edge is drawn.
    if (edge_slots.size() == input.edges.size()) {
        maps.edge_slots = edge_slots;
    } else {
        maps.edge_slots.resize(input.edges.size());
        for (std::size_t i = 0; i < input.edges.size(); ++i) maps.edge_slots[i] = static_cast<std::uint32_t>(i + 1);
    }
    // Edges the request gave no canonical record (note links) are never reversed.
    maps.edges.reserve(input.edges.size());
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        if (i < edges.size()) {
            maps.edges.push_back(edges[i]);
        } else {
            maps.edges.push_back({input.edges[i].source, input.edges[i].target, 0});
        }
    }
    maps.group_ids = subgraph_ids;
    return maps;
}

// Boxes already supplied by the engine are kept. For the others, the bounds of the members that
// have a box are collected; names that match no node are passed over.
void fit_groups_without_boxes(const ::layout::LayoutInput& input,
                              const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                              const EngineIdMaps& maps, const LayoutConfig& config, LayoutResult& result) {
    if (subgraph_ids.empty() || input.groups.empty()) return;
    for (const ::layout::LayoutGroup& group : input.groups) {
        const auto id = subgraph_ids.find(group.id);
        if (id == subgraph_ids.end() || result.subgraph_boxes.contains(id->second)) continue;
        geometry::Bounds members;
        for (const std::string& member : group.members) {
            const auto node = maps.node_ids.find(member);
            if (node == maps.node_ids.end()) continue;
            const auto box = result.nodes.find(node->second);
            if (box != result.nodes.end())
                members.include_rect({box->second.x, box->second.y}, {box->second.width, box->second.height});
        }
        result.subgraph_boxes[id->second] =
            members.is_empty()
                ? ui2::Rect{0.0f, 0.0f, kEmptyGroupWidth, config.subgraph_label_band + 2.0f * config.subgraph_padding}
                : fit_group_around(members, group.label_band);
    }
}

glm::vec2 centre_of(const NodeBox& box) noexcept { return {box.x + box.width * 0.5f, box.y + box.height * 0.5f}; }

// Backward edges go straight from centre to centre; engines that route for
// themselves get the same where they left an edge without a line. Every
// other edge is routed box to box, and the straight ones end on their
// outlines.
void straight_edge_fallback(LayoutResult& result, const std::vector<CanonicalEdge>& edges, const EngineIdMaps& maps,
                            ::layout::EngineClass engine_class, const DiagramGraph* graph,
                            const LayoutConfig& config) {
    // Remembers ids rather than references, because the box-to-box routing runs between collecting
    // these edges and drawing them.
    struct Straight {
        std::uint32_t edge = 0;
        std::uint32_t source = 0;
        std::uint32_t target = 0;
    };
    std::vector<Straight> straight;
    // Canonical edges and slots may differ in number; the shorter list sets the limit, so neither
    // is read past its end.
    const std::size_t count = std::min(edges.size(), maps.edge_slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t edge = maps.edge_slots[i];
        if (edge == 0) continue;
        const auto source = maps.node_ids.find(edges[i].source);
        const auto target = maps.node_ids.find(edges[i].target);
        if (source == maps.node_ids.end() || target == maps.node_ids.end()) continue;
        if (!result.nodes.contains(source->second) || !result.nodes.contains(target->second)) continue;
        // Indexing adds an empty route for an edge that had none, which the size test then treats
        // as missing.
        const std::vector<glm::vec2>& route = result.edge_routes[edge];
        if (edges[i].reversed != 0 || (engine_class != ::layout::EngineClass::local && route.size() < 2))
            straight.push_back({edge, source->second, target->second});
    }
    // The list above had to be filled first, since it judges the routes the engine left. The
    // straight lines are written afterwards so that they replace any box-to-box route for the same
    // edges.
    if (graph != nullptr) flowchart::route_edges_box_to_box(*graph, config, result);
    for (const Straight& s : straight) {
        const NodeBox& a = result.nodes.at(s.source);
        const NodeBox& b = result.nodes.at(s.target);
        std::vector<glm::vec2>& route = result.edge_routes[s.edge];
        route = {centre_of(a), centre_of(b)};
        const DiagramNode* from = graph != nullptr ? graph->find_node(s.source) : nullptr;
        const DiagramNode* to = graph != nullptr ? graph->find_node(s.target) : nullptr;
        // An edge from a node to itself has no direction to cut along, so it is left unclipped.
        if (from != nullptr && to != nullptr && s.source != s.target) clip_route_to_outlines(*from, a, *to, b, route);
    }
}

}  // namespace

// Adds side margins, a title band on top and a bottom margin. Members spanning x 100 to 200 and y
// 100 to 150 with no title band give x 84, y 80, width 100 + 32 = 132 and height 50 + 20 + 12 =
// 82. The members must not be empty, which the caller above checks.
ui2::Rect fit_group_around(const geometry::Bounds& members, float title_band) noexcept {
    const float top = title_band > 0.0f ? title_band : kDefaultTitleBand;
    return ui2::Rect{members.min_x - kGroupSide, members.min_y - top,
                     (members.max_x - members.min_x) + 2.0f * kGroupSide,
                     (members.max_y - members.min_y) + top + kGroupBottom};
}

// Runs the full path from engine input to routed layout. Input without nodes returns an empty
// result before the engine is called, and the render data is then not passed on.
ClassLayoutResult compute_class_layout_full(const ::layout::ILayoutEngine& engine, ::layout::LayoutInput input,
                                            std::vector<CanonicalEdge> edges, std::vector<std::uint32_t> edge_slots,
                                            ClassRenderData render_data,
                                            const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                            IEdgeRouter* router, const DiagramGraph* graph, const LayoutConfig& config,
                                            const IInitialEdgeRouter* initial_router) {
    ClassLayoutResult out;
    if (input.nodes.empty()) return out;
    // Has to be built before the engine runs, since the engine's output is translated through it.
    const EngineIdMaps maps = engine_maps(input, edges, edge_slots, subgraph_ids, graph);
    LayoutResult& result = out.layout;
    result = run_engine_layout(engine, input, {}, maps, graph);
    result.edge_routes.erase(0);  // input edges that draw no graph edge
    if (graph != nullptr) drop_routes_of_flagged_edges(*graph, result);
    // Comes before routing, so the router receives a layout in which the known groups have boxes.
    fit_groups_without_boxes(input, subgraph_ids, maps, config, result);

    const ::layout::EngineClass engine_class = engine.engine_class();
    // The fallback is passed as a callable that refers to local variables, so it must be run
    // during this call and not kept for later.
    route_edges_or_fallback(result, graph, RouterPair{router, initial_router}, config,
                            [&] { straight_edge_fallback(result, edges, maps, engine_class, graph, config); });
    normalize_edge_routes(result);
    result.node_ids_by_name = maps.node_ids;
    result.subgraph_ids_by_name = subgraph_ids;
    out.render_data = std::move(render_data);
    return out;
}

// Places nodes and groups but returns no routes. The engine's layered data and the input's tuning
// go out with the layout, for a later routing stage to build on.
StructureLayout compute_class_structure(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                                        const std::vector<CanonicalEdge>& edges,
                                        const std::vector<std::uint32_t>& edge_slots,
                                        const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                        const DiagramGraph* graph, const LayoutConfig& config) {
    StructureLayout out;
    if (input.nodes.empty()) return out;
    const EngineIdMaps maps = engine_maps(input, edges, edge_slots, subgraph_ids, graph);
    ::layout::LayoutOutput output = engine.layout(input, {});
    reverse_reversed_routes(output, maps);
    LayoutResult& result = out.layout;
    result = assemble_layout_result(output, maps, graph, spacing_of(input));
    // Cleared after assembly, so that no engine route is mistaken for a final one.
    result.edge_routes.clear();
    fit_groups_without_boxes(input, subgraph_ids, maps, config, result);
    result.node_ids_by_name = maps.node_ids;
    result.subgraph_ids_by_name = subgraph_ids;
    // Moved out last, because the assembly above still reads the engine output.
    out.layered_data = std::move(output.layered_data);
    out.track_reserve = input.tuning;
    return out;
}

// Empties the request as it runs: input, edges, slots and render data are moved out, while ids,
// routers, graph and config stay. A second call with the same request would find no nodes and
// return an empty layout.
ClassLayoutResult run_class_layout(ClassLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    ::layout::LayoutInput input = std::exchange(request.input, {});
    return compute_class_layout_full(engine, std::move(input), std::exchange(request.edges, {}),
                                     std::exchange(request.edge_slots, {}), std::exchange(request.render_data, {}),
                                     request.subgraph_ids, request.router, request.graph, request.config,
                                     request.initial_router);
}

// Leaves the request intact, so the same one can still be given to the full layout afterwards. The
// reverse order fails, as the full layout takes the input away.
StructureLayout run_class_structure_request(const ClassLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    return compute_class_structure(engine, request.input, request.edges, request.edge_slots,
                                   request.subgraph_ids, request.graph, request.config);
}

}  // namespace diagram::layout::classdiag
