/*
 * Computes the complete flowchart layout from the engine's node boxes to finished edge routes. The
 * engine stage comes first, then subgraph frames are fitted and withheld notes are placed, so that
 * routing finds their boxes in the result. Edges are then routed by the given routers or by the
 * fallback defined here, and lastly routes are normalized and label lines measured. The steps
 * share one LayoutResult that each of them changes in place, so their order matters.
 */
#include "layout/flowchart/flowchart_layout.hpp"

#include <algorithm>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/flowchart/engine_input.hpp"
#include "layout/flowchart/engine_stage.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/flowchart/node_size.hpp"
#include "layout/pipeline/box_routing.hpp"
#include "layout/pipeline/clip_pipeline.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "diagram/layout/note_placement.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/channel_routes.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/subgraph_fit.hpp"

namespace diagram::layout::flowchart {

using ::layout::NotePlacementSide;

namespace {

constexpr std::int32_t kNotePushLimit = 64;

void fit_frames(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result) {
    if (graph.subgraphs.empty()) return;
    SubgraphIdSet keep;
    keep.reserve(std::max<std::size_t>(result.subgraph_boxes.size(), 1));
    // Subgraphs that already have a box are passed to the fit as pinned. The set must outlive the
    // call, as the options hold just a pointer to it.
    for (const auto& [id, box] : result.subgraph_boxes) keep.insert(id);
    SubgraphFitOptions options;
    options.pinned_subgraphs = &keep;
    fit_subgraph_boxes(graph, config, result, options);
}

// Places the notes that were withheld from the engine, in two rounds. Notes with a stored position
// go first and become obstacles, so the others can keep clear of them whatever their order in the
// graph.
void place_free_notes(const DiagramGraph& graph, const EngineStage& stage, LayoutResult& result) {
    const auto first_note = std::find_if(graph.nodes.begin(), graph.nodes.end(),
                                         [](const DiagramNode& n) { return n.is_note(); });
    if (!stage.place_notes || first_note == graph.nodes.end()) return;
    const NodeIdSet connected = collect_edge_endpoints(graph);
    const ActivityStructure activity(graph);
    const LayoutConfig& config = stage.config;

    std::vector<ui2::Rect> obstacles;
    obstacles.reserve(graph.nodes.size());
    // Starting at 0 means that boxes lying wholly above the origin don't pull the stacking line up
    // with them.
    float bottom = 0.0f;
    for (const DiagramNode& node : graph.nodes) {
        const auto box = result.nodes.find(node.id);
        if (box == result.nodes.end()) continue;
        obstacles.push_back(box->second);
        bottom = std::max(bottom, box->second.y + box->second.height);
    }
    std::vector<const DiagramNode*> unplaced;
    for (const DiagramNode& node : graph.nodes) {
        if (!is_free_note(graph, node, connected)) continue;
        const auto stored = stage.node_overrides.find(node.name);
        if (stored == stage.node_overrides.end() || !stored->second.has_position) {
            unplaced.push_back(&node);
            continue;
        }
        // A stored position may come without a size; the note is then measured like any other
        // node.
        const glm::vec2 size = stored->second.has_size ? stored->second.size
                                                       : flowchart_node_size(node, config, graph, activity);
        const NodeBox box{stored->second.position.x, stored->second.position.y, size.x, size.y, 0};
        result.nodes[node.id] = box;
        obstacles.push_back(box);
        bottom = std::max(bottom, box.y + box.height);
    }
    // With the lowest box ending at 200 and a spacing of 40, the first stacked note starts at 240.
    // If it is 50 high, the next one starts at 330.
    float top = bottom + config.node_spacing;
    const NotePlacement placement{config.node_spacing, config.node_spacing, config.node_spacing, kNotePushLimit};
    for (const DiagramNode* note : unplaced) {
        const glm::vec2 size = flowchart_node_size(*note, config, graph, activity);
        const DiagramNode* anchor = graph.note_anchor_node(*note);
        // An anchor can exist and still have no box in the result, in which case the note is
        // stacked at the left margin.
        const auto anchor_box = anchor != nullptr ? result.nodes.find(anchor->id) : result.nodes.end();
        NodeBox box{config.margin, top, size.x, size.y, 0};
        if (anchor_box != result.nodes.end()) {
            const NotePlacementSide side = note_side_of(*note);
            glm::vec2 at = place_beside(anchor_box->second, size, side, placement);
            // The spot beside the anchor is only a first choice; the push moves the note on if
            // boxes placed so far are in the way.
            at = push_clear_of_boxes(at, size, side, obstacles, placement);
            box.x = at.x;
            box.y = at.y;
        } else {
            top += size.y + config.node_spacing;  // stacked below everything placed
        }
        result.nodes[note->id] = box;
        // Later notes must avoid this one too, for instance when several share an anchor and a
        // side.
        obstacles.push_back(box);
    }
}

// The loop spacing that keeps every loop of the node ending on its side: the
// outermost ends stay within 0.45 of the box's height from its middle.
float loop_spacing(const DiagramGraph& graph, std::uint32_t node, const NodeBox& box, const LayoutConfig& config) {
    std::uint32_t loops = 0;
    for (const DiagramEdge& e : graph.edges)
        if (e.from == node && e.to == node) ++loops;
    // Three loops on a box 100 high give 0.45 * 100 / 3 = 15 each, unless loop_size is smaller.
    // Counting at least one loop avoids a division by zero.
    return std::min(config.loop_size, 0.45f * box.height / static_cast<float>(std::max<std::uint32_t>(loops, 1)));
}

}  // namespace

// Box-to-box routes for every routable edge whose ends have boxes, loops
// beside their node; edges to subgraphs end on their frames.
void route_edges_box_to_box(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result) {
    // Holds just the edges between two different boxed nodes. The last loop uses it to tell these
    // edges from those that need a route by other means.
    EdgeEndMap ends;
    NodeShapeMap shapes;
    bool routes_given = false;
    for (const DiagramEdge& edge : graph.edges) {
        // An edge to a subgraph is passed over here when its end has no node box; the last loop
        // deals with it.
        if (edge.unrouted || !result.nodes.contains(edge.from) || !result.nodes.contains(edge.to)) continue;
        if (edge.from == edge.to) {
            store_self_loop_route(graph, result, edge, loop_spacing(graph, edge.from, result.nodes.at(edge.from), config));
            continue;
        }
        ends[edge.id] = EdgeEnds{edge.from, edge.to};
        // A single edge with a usable route of two or more points is enough to tell the router
        // that routes were given.
        if (const auto route = result.edge_routes.find(edge.id);
            route != result.edge_routes.end() && route->second.size() >= 2)
            routes_given = true;
    }
    for (const DiagramNode& node : graph.nodes) shapes[node.id] = node.shape;
    route_box_to_box(result, ends, routes_given, graph.direction, default_port_face_strategy(), &shapes);
    // Box-to-box ends sit on the boxes and move along their last segments
    // onto the drawn outlines. Edges to subgraphs, and edges the engine left
    // out while it routed others, get a route of their own.
    for (const DiagramEdge& edge : graph.edges) {
        const auto route = result.edge_routes.find(edge.id);
        // Looked up after the routing above, which may have added entries. An edge without an
        // entry is left alone; an empty entry still qualifies for the fallback.
        if (edge.unrouted || route == result.edge_routes.end()) continue;
        if (ends.contains(edge.id)) {
            // The fallback is tried only if the subgraph routing declines and the route is still
            // empty, so an existing route isn't overwritten by it.
            fit_edge_route_ends(graph, result, edge, route->second);
        } else if (!route_subgraph_edge(graph, result, edge, config.loop_size) && route->second.empty()) {
            route_edge_fallback(graph, result, edge);
        }
    }
}

LayoutResult compute_flowchart_layout_full(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                                           const LayoutConfig& config, const LayoutOverrides& overrides,
                                           IEdgeRouter* router, bool /*debug_report*/,
                                           const IInitialEdgeRouter* initial_router,
                                           const std::optional<RouterTuning>& track_reserve,
                                           OrphanArrangement orphans) {
    EngineStage stage = run_engine_stage(engine, graph, config, overrides, track_reserve, orphans);
    // Only the result is moved out. The stage's config, note flag and overrides are still read
    // below.
    LayoutResult result = std::move(stage.result);
    // Frames can be fitted before the notes are placed, because a free note by definition lies in
    // no subgraph.
    fit_frames(graph, stage.config, result);
    place_free_notes(graph, stage, result);
    // From here on stage.config is used rather than config, since it has the default text metrics
    // filled in.
    route_edges_or_fallback(result, &graph, RouterPair{router, initial_router}, stage.config, [&] {
        // The activity tiles draw their own routes: they are kept, and only
        // edges left without one get ends on their nodes.
        const ::layout::EngineClass engine_class = engine.engine_class();
        if (engine_class == ::layout::EngineClass::activity_grid) {
            run_clip_pipeline(graph, result, engine_class, stage.config);
            return;
        }
        route_edges_box_to_box(graph, stage.config, result);
    });
    // Runs after both the routers and the fallback, so the clean-up covers routes from either
    // source.
    normalize_edge_routes(result);
    measure_node_label_lines(graph, stage.config, result);
    return result;
}

}  // namespace diagram::layout::flowchart
