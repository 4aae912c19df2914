/*
 * Lays out an entity relationship diagram and routes its relationships. The engine runs on input
 * folded to one edge per entity pair, and its boxes move into the result. Routes then pass through
 * stages that share result.edge_routes: engine routes, a router or the fallback, simple routes for
 * what is missing, and normalisation, so their order matters. The structure variant stops after
 * the engine pass and returns boxes and the layered record without routes. Relationship i has the
 * id edge_ids[i] throughout, while run.folded_ids is a separate numbering.
 */
#include "layout/er/er_layout.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/log_message.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/fallback_routes.hpp"
#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/box_routing.hpp"
#include "layout/pipeline/layout_numbering.hpp"
#include "layout/pipeline/port_face_strategy.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/pipeline/self_loops.hpp"

namespace diagram::layout::erdiag {

namespace {

using NodeNumbers = std::unordered_map<std::string, std::uint32_t>;

glm::vec2 centre_of(const NodeBox& box) noexcept { return {box.x + 0.5f * box.width, box.y + 0.5f * box.height}; }

// The end a relationship's route starts at: its canonical first end, or the
// source of its layout edge when the canonical list stops short.
const std::string& start_end_of(std::size_t i, const ::layout::LayoutInput& input,
                                const std::vector<CanonicalEdge>& canonical) {
    return i < canonical.size() ? canonical[i].source : input.edges[i].source;
}

// Names the relationships whose ends are not both entities; they get no
// route from the engine.
void report_dangling_ends(const std::vector<CanonicalEdge>& canonical, const NodeNumbers& numbers) {
    // The scan has no effect besides its messages, so it is skipped when warnings are off.
    if (!app::log_enabled(app::kLogWarn)) return;
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        for (const std::string* end : {&canonical[i].source, &canonical[i].target}) {
            if (numbers.contains(*end)) continue;
            app::log_message(app::kLogWarn, "[er] relationship " + std::to_string(i + 1) + " names no entity \"" +
                                                *end + "\"; it is not laid out by the engine");
            // One message per relationship is enough, even when both ends are unknown.
            break;
        }
    }
}

// Every relationship's first route: the engine's route of its pair for a
// representative; with an engine of another class, the line between the box
// centres where the engine gave none.
void reconcile_routes(LayoutResult& result, const ErEngineRun& run, const std::vector<std::uint32_t>& edge_ids,
                      const EdgeEndMap& ends, bool local_engine) {
    // input_to_folded has one entry for each input edge, so edge_ids must not be longer than the
    // input's edge list.
    for (std::size_t i = 0; i < edge_ids.size(); ++i) {
        const std::uint32_t id = edge_ids[i];
        const std::optional<std::size_t>& folded = run.input_to_folded[i];
        if (folded) {
            const auto engine_route = run.core.edge_routes.find(run.folded_ids[*folded]);
            // A local engine's route is taken even when it has fewer than two points; from another
            // class of engine such a route is ignored and the centre line below steps in.
            if (engine_route != run.core.edge_routes.end() && (local_engine || engine_route->second.size() >= 2)) {
                result.edge_routes[id] = engine_route->second;
                continue;
            }
        }
        if (local_engine) {
            // Leaves an empty entry that a later stage may fill; complete_missing_routes removes
            // it if none does.
            result.edge_routes[id].clear();
            continue;
        }
        const auto end = ends.find(id);
        // A relationship with an unknown end, or an end without a box, gets no entry here.
        if (end == ends.end()) continue;
        const auto source = result.nodes.find(end->second.source);
        const auto target = result.nodes.find(end->second.target);
        if (source == result.nodes.end() || target == result.nodes.end()) continue;
        // Boxes of 100 by 40 at (0, 0) and (200, 0) give a line from (50, 20) to (250, 20).
        result.edge_routes[id] = {centre_of(source->second), centre_of(target->second)};
    }
}

// No router routed the diagram: every relationship that is not the first of
// its pair takes the first one's route, turned to start at its own first
// end, and the box-to-box steps finish all routes.
void route_er_fallback(LayoutResult& result, const ::layout::LayoutInput& input, const ErEngineRun& run,
                       const std::vector<std::uint32_t>& edge_ids, const std::vector<CanonicalEdge>& canonical,
                       const EdgeEndMap& ends, bool other_class, Direction direction) {
    std::unordered_map<std::string, std::size_t> representatives;
    representatives.reserve(input.edges.size());
    // Both directions of a pair yield one key. The zero character keeps the names apart; without
    // it "ab" with "c" and "a" with "bc" would collide.
    const auto key_of = [&input](std::size_t i) {
        const auto [low, high] = er_pair_key(input.edges[i].source, input.edges[i].target);
        return low + '\0' + high;
    };
    // Bounds both loops, as they index the input's edges and edge_ids side by side.
    const std::size_t count = std::min(input.edges.size(), edge_ids.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Only a pair's first relationship has a folded index, so each key is stored once, with
        // the relationship whose route the others copy.
        if (run.input_to_folded[i]) representatives.emplace(key_of(i), i);
    }
    for (std::size_t l = 0; l < count; ++l) {
        if (run.input_to_folded[l]) continue;
        const auto found = representatives.find(key_of(l));
        if (found == representatives.end()) continue;
        const std::size_t b = found->second;
        const auto route = result.edge_routes.find(edge_ids[b]);
        if (route == result.edge_routes.end()) continue;
        // Copied because the representative keeps its own route and this one may need turning.
        std::vector<glm::vec2> copy = route->second;
        // The route starts at the representative's first end: if that is A and this relationship
        // starts at B, the points are reversed.
        if (!copy.empty() && start_end_of(l, input, canonical) != start_end_of(b, input, canonical))
            std::reverse(copy.begin(), copy.end());
        result.edge_routes[edge_ids[l]] = std::move(copy);
    }
    // The finishing step gets its own copy of the ends, so the caller's map stays unchanged.
    EdgeEndMap finishing = ends;
    route_box_to_box(result, finishing, other_class, direction, default_port_face_strategy(), nullptr);
}

// Edges still without a usable route get the simple route around the boxes,
// self-relationships a loop beside their entity; none keeps an empty entry.
void complete_missing_routes(LayoutResult& result, const DiagramGraph* graph, const LayoutConfig& config) {
    // Goes first because the self-loop check below tests for the presence of an entry, and a stub
    // with fewer than two points would pass for a route.
    std::erase_if(result.edge_routes, [](const auto& entry) { return entry.second.size() < 2; });
    // Without a graph there is nothing to derive further routes from, and those relationships stay
    // without an entry.
    if (graph == nullptr) return;
    fill_missing_edge_routes(result, *graph);
    for (const DiagramEdge& edge : graph->edges) {
        // Only self-relationships that are not marked unrouted and still lack a route get a loop.
        if (edge.from != edge.to || edge.unrouted || result.edge_routes.contains(edge.id)) continue;
        store_self_loop_route(*graph, result, edge, config.loop_size);
    }
}

}  // namespace

// An input without nodes returns a default result before the engine is called. Otherwise the
// engine pass fills the boxes first, since the route stages read them from the result.
LayoutResult compute_er_layout_full(const ::layout::ILayoutEngine& engine, ::layout::LayoutInput input,
                                    std::vector<CanonicalEdge> canonical, ErRenderData render_data,
                                    bool /*keep_routing_snapshot*/, IEdgeRouter* router, const DiagramGraph* graph,
                                    const LayoutConfig& config, const IInitialEdgeRouter* initial_router) {
    LayoutResult result;
    if (input.nodes.empty()) return result;
    const Direction direction = input.direction;
    NodeNumbers numbers = number_layout_nodes(input);
    // One id for each input edge, in input order, so that an index into the input also finds its
    // id.
    const std::vector<std::uint32_t> edge_ids = sequential_edge_slots(input.edges.size());

    ErEngineRun run;
    run_er_engine_pass(run, engine, input, canonical, numbers, graph);
    result.nodes = std::move(run.core.nodes);
    result.applied_spacing = run.core.applied_spacing;
    result.laid_out = run.core.laid_out;
    result.engine_used = true;
    // Only the layered record leaves run.core here; its edge_routes must stay, as reconcile_routes
    // reads them below.
    if (run.core.layered) result.layered = unfold_engine_routes(std::move(run.core.layered), run, edge_ids, canonical);

    report_dangling_ends(canonical, numbers);
    // Moved only after the engine pass and the warnings have read the numbers; map_edge_ends below
    // uses them from the result.
    result.node_ids_by_name = std::move(numbers);
    const bool local_engine = engine.engine_class() == ::layout::EngineClass::local;
    const EdgeEndMap ends = map_edge_ends(canonical, edge_ids, result.node_ids_by_name);

    // Must come before routing, because the fallback copies the routes stored here to the other
    // relationships of each pair.
    reconcile_routes(result, run, edge_ids, ends, local_engine);
    route_edges_or_fallback(result, graph, RouterPair{router, initial_router}, config, [&] {
        route_er_fallback(result, input, run, edge_ids, canonical, ends, !local_engine, direction);
    });
    // Follows the routing step so that only relationships it left without a usable route are
    // completed.
    complete_missing_routes(result, graph, config);
    // Comes after all stages that add routes, so that the late additions are normalised too.
    normalize_edge_routes(result);
    // The layout does not read this data; it only hands it on with the result.
    result.er_column_widths = std::move(render_data);
    return result;
}

// Makes the same engine pass as the full layout and numbers the edges in the same way, so the ids
// in the layered record mean the same relationships in both results. No route stage runs, so
// edge_routes is not filled here.
StructureLayout compute_er_layout_structure(const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                                            const std::vector<CanonicalEdge>& canonical, const DiagramGraph* graph,
                                            const LayoutConfig& /*config*/) {
    StructureLayout out;
    if (input.nodes.empty()) return out;
    NodeNumbers numbers = number_layout_nodes(input);
    ErEngineRun run;
    run_er_engine_pass(run, engine, input, canonical, numbers, graph);
    const std::vector<std::uint32_t> edge_ids = sequential_edge_slots(input.edges.size());
    LayoutResult& result = out.layout;
    result.nodes = std::move(run.core.nodes);
    result.applied_spacing = run.core.applied_spacing;
    result.laid_out = run.core.laid_out;
    result.engine_used = true;
    if (run.core.layered) result.layered = unfold_engine_routes(std::move(run.core.layered), run, edge_ids, canonical);
    result.node_ids_by_name = std::move(numbers);
    // The input's tuning goes back with the structure.
    out.track_reserve = input.tuning;
    return out;
}

// Uses up the request: input, edges and render data are moved out, so they must be filled again
// before the request can be run once more.
LayoutResult run_er_layout(ErLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    ::layout::LayoutInput input = std::move(request.input);
    std::vector<CanonicalEdge> edges = std::move(request.edges);
    ErRenderData render_data = std::move(request.render_data);
    // A moved-from object holds unspecified contents; resetting these members leaves them in a
    // known empty state.
    request.input = {};
    request.edges.clear();
    request.render_data.clear();
    return compute_er_layout_full(engine, std::move(input), std::move(edges), std::move(render_data),
                                  request.debug_report, request.router, request.graph, request.config,
                                  request.initial_router);
}

// Only reads the request, so it can run before run_er_layout on the same one, but not after, when
// the input is gone.
StructureLayout run_er_structure_request(const ErLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    return compute_er_layout_structure(engine, request.input, request.edges, request.graph, request.config);
}

}  // namespace diagram::layout::erdiag
