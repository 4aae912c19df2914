/*
 * Routes the edges of a graph whose nodes already have boxes. The graph and the stored boxes
 * become a router input keyed by node name, which goes to the caller's router, or to the libavoid
 * one when the caller's cannot take ports or gives no result. The routes are then matched back to
 * the graph's edges, and an edge left without one gets a subgraph route, a self-loop or a centre
 * line. The returned outcome tells which router did the work.
 */
#include "layout/routing/fixed_position_routing.hpp"

#include <exception>
#include <optional>

#include <fmt/format.h>

#include "app/log_message.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/fixed_position_router.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/channel_routes.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout {

namespace {

std::optional<::layout::EdgePort> port_hint(const std::optional<EdgePortPin>& pin) {
    if (!pin) return std::nullopt;
    return ::layout::EdgePort{pin->axis, pin->offset};
}

// The node when it can be an end of a routed edge.
const DiagramNode* routable_end(const DiagramGraph& graph, const LayoutResult& result, std::uint32_t id) {
    // The checks mirror the node filter in build_input, so an edge never names a node that is
    // absent from the input. Null means the edge is left out.
    const DiagramNode* node = graph.find_node(id);
    if (node == nullptr || node->hidden != 0 || node->name.empty() || !result.nodes.contains(id)) return nullptr;
    return node;
}

::layout::LayoutInput build_input(const DiagramGraph& graph, const LayoutResult& result) {
    ::layout::LayoutInput input;
    // Nodes go in by name and edges by the names of their ends, without graph ids, which is why
    // the routes have to be matched back by endpoints later.
    input.direction = graph.direction;
    input.nodes.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) {
        if (node.hidden != 0 || node.name.empty()) continue;
        const auto box = result.nodes.find(node.id);
        if (box == result.nodes.end()) continue;
        ::layout::LayoutNode out;
        out.id = node.name;
        out.size = {box->second.width, box->second.height};
        out.label = node.label;
        out.shape = static_cast<std::uint8_t>(node.shape);
        input.nodes.push_back(std::move(out));
    }
    input.edges.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted != 0) continue;
        const DiagramNode* source = routable_end(graph, result, edge.from);
        if (source == nullptr) continue;
        const DiagramNode* target = routable_end(graph, result, edge.to);
        if (target == nullptr) continue;
        ::layout::LayoutEdge out;
        out.source = source->name;
        out.target = target->name;
        out.label = edge.label;
        out.minlen = edge.min_length;
        out.source_port = port_hint(edge.source_port);
        out.target_port = port_hint(edge.target_port);
        input.edges.push_back(std::move(out));
    }
    return input;
}

::layout::NodePositions build_positions(const DiagramGraph& graph, const LayoutResult& result) {
    ::layout::NodePositions positions;
    // Keyed by name like the input's nodes. Hidden nodes are not filtered out here, so there may
    // be more positions than input nodes.
    positions.reserve(result.nodes.size());
    for (const DiagramNode& node : graph.nodes) {
        if (node.name.empty()) continue;
        const auto box = result.nodes.find(node.id);
        if (box == result.nodes.end()) continue;
        positions[node.name] = {box->second.x, box->second.y};
    }
    return positions;
}

// One pinned end on one edge is enough to need a router that supports ports, as the whole input
// goes to a single router.
bool any_port(const ::layout::LayoutInput& input) {
    for (const auto& edge : input.edges) {
        if (edge.source_port || edge.target_port) return true;
    }
    return false;
}

std::optional<::layout::LayoutOutput> try_route(const ::layout::IFixedPositionRouter& router,
                                                const ::layout::LayoutInput& input,
                                                const ::layout::NodePositions& positions) {
    // A router reports failure by throwing as well as by an empty optional, and both come out as
    // no value. Exceptions not derived from std::exception still pass through.
    try {
        return router.route(input, positions);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A self-loop gets its loop, any other edge the centre line between its
// ends, clipped at their outlines.
void give_centre_route(const DiagramGraph& graph, LayoutResult& result, const DiagramEdge& edge, float loop_size) {
    if (edge.from == edge.to) {
        store_self_loop_route(graph, result, edge, loop_size);
    } else {
        route_edge_fallback(graph, result, edge);
    }
}

}  // namespace

// Until a router has delivered, the result is not touched, so NothingToRoute and NotRouted leave
// it as it was. After that each edge not marked unrouted is handled in turn: its router route
// first, then a subgraph route, then the centre route.
FixedRouteOutcome route_with_fixed_positions(const DiagramGraph& graph, LayoutResult& result,
                                          const ::layout::IFixedPositionRouter& router, bool quiet, float loop_size) {
    if (graph.nodes.empty() || graph.edges.empty()) return FixedRouteOutcome::NothingToRoute;

    const ::layout::LayoutInput input = build_input(graph, result);
    const ::layout::NodePositions positions = build_positions(graph, result);

    FixedRouteOutcome outcome = FixedRouteOutcome::ByRouter;
    std::optional<::layout::LayoutOutput> routed;
    // Ports the given router cannot honour would be lost, so it is not asked at all in that case.
    if (!input.edges.empty() && any_port(input) && !router.supports_edge_ports()) {
        outcome = FixedRouteOutcome::InHouseUpFront;
        routed = try_route(LibavoidFixedPositionRouter(loop_size), input, positions);
    } else {
        routed = try_route(router, input, positions);
    }

    if (!routed) {
        // With no edges in the input there is nothing for the in-house router to do either, so the
        // failure is final.
        if (input.edges.empty()) return FixedRouteOutcome::NotRouted;
        routed = try_route(LibavoidFixedPositionRouter(loop_size), input, positions);
        if (!quiet && app::log_enabled(app::kLogWarn)) {
            const char* outcome = routed ? "routed in-house instead" : "in-house router also failed";
            app::log_message(app::kLogWarn, fmt::format("[route] engine route-only declined ({} nodes, {} edges) - {}",
                                                        input.nodes.size(), input.edges.size(), outcome));
        }
        if (!routed) return FixedRouteOutcome::NotRouted;
        outcome = FixedRouteOutcome::InHouseAfterDecline;
    }

    // Holds the ids of the graph edges that received a route, so that the loop below can tell them
    // from those that still need one.
    const auto applied = apply_routes_by_endpoints(result, *routed, input, graph);
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted != 0) continue;
        if (applied.contains(edge.id)) {
            auto route = result.edge_routes.find(edge.id);
            if (route != result.edge_routes.end()) fit_edge_route_ends(graph, result, edge, route->second);
            continue;
        }
        // Edges to subgraphs end on their frames; any other edge no router
        // reached keeps a visible line, on its ports when it has any.
        if (route_subgraph_edge(graph, result, edge, loop_size)) continue;
        // The centre route is laid without regard to ports, so pinned ends are moved onto their
        // ports afterwards.
        give_centre_route(graph, result, edge, loop_size);
        if (edge.source_port || edge.target_port) {
            auto route = result.edge_routes.find(edge.id);
            if (route != result.edge_routes.end()) apply_pinned_ports(edge, result, route->second);
        }
    }
    return outcome;
}

}  // namespace diagram::layout
