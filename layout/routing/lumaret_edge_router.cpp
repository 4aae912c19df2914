/*
 * Routes diagram edges through the lumaret router and caches the last scene with its routes, so
 * that a later pass can redo only what changed. route_all must come first: it computes no routes
 * but stores the layout snapshot, router configuration and topology key the other calls rely on.
 * write_routes then runs a full pass on that snapshot, while reroute_edges runs a full or
 * incremental pass on the boxes it is handed. Either pass builds a scene, has run_router fill one
 * record per scene edge, and ends in write_pass_routes, which copies usable records out and adds
 * geometric routes for frame edges and loops.
 */
#include "layout/routing/lumaret_edge_router.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/channel_routes.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/router_parameters.hpp"
#include "lumaret/router/dirty_edges.hpp"
#include "lumaret/router/route.hpp"

namespace diagram::layout {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool has_port(const lumaret::router::SceneEdge& edge) { return edge.from_port || edge.to_port; }

std::vector<glm::vec2> to_points(const std::vector<lumaret::router::Point>& points) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const auto& p : points) out.emplace_back(p.x, p.y);
    return out;
}

std::vector<lumaret::router::EdgeRoute> to_edge_routes(const std::vector<LumaretEdgeRouter::RouteRecord>& records) {
    std::vector<lumaret::router::EdgeRoute> out;
    out.reserve(records.size());
    for (const auto& r : records) {
        lumaret::router::EdgeRoute route{r.edge, {}};
        route.points.reserve(r.points.size());
        for (glm::vec2 p : r.points) route.points.push_back({p.x, p.y});
        out.push_back(std::move(route));
    }
    return out;
}

// The ids must match in order as well as in value, because cached routes are reused by index.
// Different lengths compare unequal.
bool same_edge_ids(const lumaret::router::Scene& a, const lumaret::router::Scene& b) {
    return std::equal(a.edges.begin(), a.edges.end(), b.edges.begin(), b.edges.end(),
                      [](const auto& x, const auto& y) { return x.id == y.id; });
}

// The straight outline-to-outline segment, or the route around the boxes
// when an end stands for a subgraph; empty when an end has no box.
std::vector<glm::vec2> geometric_route(const DiagramGraph& graph, const DiagramEdge& edge, LayoutResult& work) {
    // The fallback stores its route in work, so the result is read back from there and also
    // remains there for later calls.
    if (!route_edge_fallback(graph, work, edge)) return {};
    auto it = work.edge_routes.find(edge.id);
    return it == work.edge_routes.end() ? std::vector<glm::vec2>{} : it->second;
}

}  // namespace

// Needs two points or more, with at least one that differs from the first; a path such as (5, 5),
// (5, 5) has no length and is rejected.
bool route_is_usable(const std::vector<glm::vec2>& points) {
    if (points.size() < 2) return false;
    return std::any_of(points.begin() + 1, points.end(), [&](glm::vec2 p) { return p != points.front(); });
}

LumaretEdgeRouter::LumaretEdgeRouter(std::uint64_t search_budget, bool budget_enabled,
                                     const RouterSelection& selection,
                                     const ::layout::IColumnRefitter* column_refitter)
    : search_budget_(search_budget),
      budget_enabled_(budget_enabled),
      type_spacing_(selection.type_spacing),
      column_refitter_(column_refitter) {}

void LumaretEdgeRouter::route_all(const DiagramGraph& graph, const LayoutResult& result, const LayoutConfig& config) {
    layout_config_ = config;
    std::optional<RouterTuning> tuning;
    // Tuning is taken only from a finished layout that recorded its spacing; otherwise the
    // configuration is built from an empty optional.
    if (result.laid_out && result.applied_spacing) tuning = result.applied_spacing->tuning;
    config_ = router_config_from_tuning(tuning);
    fingerprint_ = graph_topology_key(graph);
    // The fields are copied one by one and the edge routes are left out, so the snapshot carries
    // boxes and structure but no old paths.
    layout_ = LayoutResult{};
    layout_.nodes = result.nodes;
    layout_.subgraph_boxes = result.subgraph_boxes;
    layout_.applied_spacing = result.applied_spacing;
    layout_.laid_out = result.laid_out;
    layout_.layered = result.layered;
    // Old routes belong to the previous layout. Without a cache, an incremental pass that comes
    // next requests all scene edges.
    cache_.reset();
    last_pass_statistics_ = {};
    live_ = true;
    has_bar_node_ = graph.has_bar_node();
}

bool LumaretEdgeRouter::matches(const DiagramGraph& graph) const { return graph_topology_key(graph) == fingerprint_; }

// Boxes come from the snapshot of route_all, and result only receives routes. A false return means
// it was not touched.
bool LumaretEdgeRouter::write_routes(const DiagramGraph& graph, LayoutResult& result) {
    if (!live_ || has_bar_node_) return false;
    full_pass(graph, layout_, result);
    return true;
}

// The moved nodes and the all-edges flag are ignored, since an incremental pass finds the affected
// edges by comparing scenes. A graph whose topology key changed since route_all is refused before
// anything is written.
bool LumaretEdgeRouter::reroute_edges(const DiagramGraph& graph, LayoutResult& result,
                                      const std::unordered_set<std::uint32_t>& /*moved_nodes*/, bool /*all_edges*/,
                                      bool incremental) {
    if (!live_ || has_bar_node_ || !matches(graph)) return false;
    if (incremental) incremental_pass(graph, result);
    else full_pass(graph, result, result);
    return true;
}

// boxes and destination may be the same object, as in reroute_edges, or the snapshot and a
// separate result, as in write_routes.
void LumaretEdgeRouter::full_pass(const DiagramGraph& graph, const LayoutResult& boxes, LayoutResult& destination) {
    const Clock::time_point start = Clock::now();
    LumaretPassStatistics stats;

    std::optional<LayeredStructure> structure;
    if (column_refitter_ != nullptr) {
        ColumnPassStats column;
        structure = run_column_pass(graph, boxes, *column_refitter_, &column);
        stats.column_pass_ran = column.ran;
        stats.column_pass_lane_passes = column.lane_passes;
        stats.column_pass_moves = column.moves.size();
    } else if (boxes.layered) {
        // Without a refitter the stored chains stand; bands follow the boxes.
        structure = *boxes.layered;
        // Works on a copy, so the chains stored in the layout remain as they were.
        refresh_bands_and_channels(boxes.nodes, *structure);
    }
    Cache next;
    next.scene = build_router_scene(graph, boxes, structure ? &*structure : nullptr, kSceneArrowLength);
    stats.scene_ms = ms_since(start);

    next.routes.reserve(next.scene.edges.size());
    // Records run parallel to the scene edges: run_router writes routes[i] for scene.edges[i] and
    // stops at the shorter list.
    for (const auto& edge : next.scene.edges) next.routes.push_back({edge.id, {}});

    lumaret::router::RouteRequest request;
    request.mode = lumaret::router::RouteMode::Full;
    // The router's own bound is generous; a full pass gets the drag budget per edge.
    if (budget_enabled_ && search_budget_ != 0) {
        // Counting at least one edge keeps the budget above zero for an empty scene. With 40 edges
        // and a search budget of 5000 the request gets 200000; the division detects a product that
        // would overflow and caps it at the maximum.
        const std::uint64_t edges = std::max<std::uint64_t>(1, next.scene.edges.size());
        request.expansion_budget = edges > std::numeric_limits<std::uint64_t>::max() / search_budget_
                                       ? std::numeric_limits<std::uint64_t>::max()
                                       : edges * search_budget_;
    }
    run_router(next.scene, request, next.routes, stats);
    // The cache must be replaced before the write, because write_pass_routes reads its scene and
    // records from there.
    cache_ = std::move(next);
    write_pass_routes(graph, boxes, destination);
    stats.total_ms = ms_since(start);
    last_pass_statistics_ = std::move(stats);
}

// Reroutes only edges that the scene comparison marks dirty, provided the cached scene has the
// same edge ids. Otherwise the selection stays unset and all edges are requested, starting from
// empty records.
void LumaretEdgeRouter::incremental_pass(const DiagramGraph& graph, LayoutResult& result) {
    const Clock::time_point start = Clock::now();
    LumaretPassStatistics stats;
    stats.incremental = true;

    Cache next;
    next.scene = build_router_scene(graph, result, nullptr, kSceneArrowLength);
    stats.scene_ms = ms_since(start);

    lumaret::router::RouteRequest request;
    request.mode = lumaret::router::RouteMode::Partial;
    // The budget covers the whole request here and is not multiplied by the edge count as in
    // full_pass.
    request.expansion_budget = budget_enabled_ ? search_budget_ : 0;
    if (cache_ && same_edge_ids(cache_->scene, next.scene)) {
        // Must be copied before the cached records are moved out two lines below. Edges outside
        // the selection then keep their moved record unchanged.
        const std::vector<lumaret::router::EdgeRoute> previous = to_edge_routes(cache_->routes);
        request.selection = lumaret::router::find_dirty_edges(cache_->scene, next.scene, previous, config_).edge_ids;
        next.routes = std::move(cache_->routes);
    } else {
        next.routes.reserve(next.scene.edges.size());
        for (const auto& edge : next.scene.edges) next.routes.push_back({edge.id, {}});
    }
    run_router(next.scene, request, next.routes, stats);
    cache_ = std::move(next);
    write_pass_routes(graph, result, result);
    stats.total_ms = ms_since(start);
    last_pass_statistics_ = std::move(stats);
}

void LumaretEdgeRouter::run_router(const lumaret::router::Scene& scene, const lumaret::router::RouteRequest& request,
                                   std::vector<RouteRecord>& routes, LumaretPassStatistics& stats) const {
    const std::size_t n = request.selection ? request.selection->size() : scene.edges.size();
    stats.frame_edges = scene.frame_edges.size();
    stats.loops = scene.loops.size();
    // An empty selection is normal when no edge is dirty. The router is not called, and the
    // records stand as they came in.
    if (n == 0) return;

    const Clock::time_point start = Clock::now();
    const lumaret::router::RouteResult result = lumaret::router::route(scene, config_, request, nullptr);
    stats.router_ms = ms_since(start);
    stats.status = result.status;
    stats.requested_edges = n;
    stats.routed_edges = result.outcome.routes.size();
    stats.straight_shots = result.outcome.straight_shots;
    stats.astar_searches = result.outcome.astar_searches;
    stats.astar_expansions = result.outcome.astar_expansions;

    std::vector<std::uint32_t> subset;
    if (request.selection) {
        // Sorted so that each scene edge can be looked up by binary search.
        subset = *request.selection;
        std::sort(subset.begin(), subset.end());
    }
    const lumaret::router::NodeIndex index = lumaret::router::build_node_index(scene);
    // One cursor walks the found routes alongside the scene edges, which relies on ascending ids
    // in both. With edges 2, 5, 9 and routes for 2 and 9, edge 5 sees 9 waiting and counts as
    // failed, and edge 9 then takes it.
    std::size_t next = 0;
    const auto& found = result.outcome.routes;
    for (std::size_t i = 0; i < scene.edges.size() && i < routes.size(); ++i) {
        const lumaret::router::SceneEdge& edge = scene.edges[i];
        if (request.selection && !std::binary_search(subset.begin(), subset.end(), edge.id)) continue;
        while (next < found.size() && found[next].edge < edge.id) ++next;
        if (next < found.size() && found[next].edge == edge.id) {
            routes[i] = {edge.id, to_points(found[next].points)};
            ++next;
            continue;
        }
        ++stats.failed_edges;
        ++stats.fallbacks;
        // Clears any earlier path of a failed edge. An edge with a port stays empty, because the
        // connector below is built from the two boxes alone and knows no port.
        routes[i] = {edge.id, {}};
        if (has_port(edge)) continue;
        const lumaret::router::Box* a = index.find(edge.src);
        const lumaret::router::Box* b = index.find(edge.dst);
        if (a == nullptr || b == nullptr) continue;
        routes[i].points = box_center_connector({a->x0, a->y0, a->x1, a->y1}, {b->x0, b->y0, b->x1, b->y1});
    }
}

void LumaretEdgeRouter::write_pass_routes(const DiagramGraph& graph, const LayoutResult& boxes,
                                          LayoutResult& destination) const {
    if (!cache_) return;
    const std::vector<lumaret::router::SceneEdge>& edges = cache_->scene.edges;
    for (std::size_t i = 0; i < cache_->routes.size() && i < edges.size(); ++i) {
        const RouteRecord& record = cache_->routes[i];
        if (!route_is_usable(record.points)) {
            // An edge with a port loses its old route, while one without a port keeps whatever the
            // destination already held.
            if (has_port(edges[i])) destination.edge_routes.erase(record.edge);
            continue;
        }
        // Ends are fitted on a copy, so the cache keeps the router's own points for the next
        // dirty-edge search.
        std::vector<glm::vec2> points = record.points;
        if (const DiagramEdge* edge = graph.find_edge(record.edge)) fit_edge_route_ends(graph, boxes, *edge, points);
        destination.edge_routes[record.edge] = std::move(points);
    }

    if (cache_->scene.frame_edges.empty() && cache_->scene.loops.empty()) return;
    // The geometric routes read the boxes and keep clear of what is routed.
    LayoutResult scratch;
    LayoutResult* work = &destination;
    // When the boxes live elsewhere, scratch pairs them with the routes just written, so the
    // geometric routes never read the destination's own boxes. Otherwise the destination serves as
    // the work area itself.
    if (&boxes != &destination) {
        scratch.nodes = boxes.nodes;
        scratch.subgraph_boxes = boxes.subgraph_boxes;
        scratch.edge_routes = destination.edge_routes;
        work = &scratch;
    }
    for (const auto& frame : cache_->scene.frame_edges) {
        const DiagramEdge* edge = graph.find_edge(frame.id);
        if (edge == nullptr) continue;
        std::vector<glm::vec2> points = geometric_route(graph, *edge, *work);
        if (route_is_usable(points)) destination.edge_routes[frame.id] = std::move(points);
    }
    for (const auto& loop : cache_->scene.loops) {
        const std::uint32_t index = self_loop_index(graph, loop.src, loop.id);
        // Uses the boxes of this pass, so a loop follows its moved node, with the loop size saved
        // by route_all.
        std::vector<glm::vec2> points =
            self_loop_route_for_node(loop.src, graph, boxes, index, layout_config_.loop_size);
        if (route_is_usable(points)) destination.edge_routes[loop.id] = std::move(points);
    }
}

}  // namespace diagram::layout
