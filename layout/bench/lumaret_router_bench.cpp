/*
 * Measures edge routing on generated layered graphs, through the router classes and through
 * lumaret::router::route alone. The benchmarks start from layered_graph, which runs the layout
 * engine once and stores node boxes, spacing and, when present, the layered structure in a
 * LayoutResult. That setup stays outside the timed loops. With the router classes, route_all comes
 * before write_routes, and the drag case then repeats reroute_edges on the same router. Counters
 * are set after the loop and describe the state it ended in, and the hashes let two runs be
 * compared for equal results.
 */
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <string>

#include "diagram/layout/layout_config.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/pipeline/layered_adoption.hpp"
#include "layout/pipeline/router_scene.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "layout/routing/routing_options.hpp"
#include "lumaret/router/route.hpp"

namespace {

using namespace diagram;
using namespace diagram::layout;

std::uint32_t add_node(DiagramGraph& graph, const std::string& name) {
    DiagramNode node;
    node.name = name;
    node.shape = model::NodeShape::Rect;
    return graph.add_node(std::move(node));
}

std::uint32_t add_edge(DiagramGraph& graph, std::uint32_t from, std::uint32_t to) {
    DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    return graph.add_edge(std::move(edge));
}

// The two belong together: result.nodes is keyed by the ids that add_node returned for this graph.
struct LaidOut {
    DiagramGraph graph;
    LayoutResult result;
};

// n nodes in layers of 20, each node with two edges into the next layer
// (fixed seed), laid out by the layered engine and adopted.
LaidOut layered_graph(int n, int edges) {
    // n must be above 20, because sources are picked modulo n - 20, which also leaves the last 20
    // nodes without outgoing edges.
    LaidOut out;
    ::layout::LayoutInput input;
    // What the self-routing engine lays out with: room kept for the router's tracks.
    input.tuning = routing_options_for_engine(::layout::LayoutEngineKind::dagre_self_route).tuning;
    StringIdMap ids;
    // Filled in the same order as input.edges, so slots[k] is the graph's edge for input edge k.
    std::vector<std::uint32_t> slots;
    for (int i = 0; i < n; ++i) {
        const std::string name = "n" + std::to_string(i);
        ids[name] = add_node(out.graph, name);
        ::layout::LayoutNode node;
        node.id = name;
        node.size = {80, 40};
        // Read before the push below, so the size is the index this node is about to get.
        input.node_index[name] = input.nodes.size();
        input.nodes.push_back(node);
    }
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits, and the fixed start gives the same graph on each run.
    // The first draw is 87628868, which is 8 modulo 20, so the first edge runs from n0 to n28.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    constexpr int layer = 20;
    for (int e = 0; e < edges; ++e) {
        // Sources are taken in turn. With 500 nodes and 1000 edges there are 480 of them, so each
        // gets two edges and the first 40 get a third.
        const int from = e % (n - layer);
        // Integer division finds the source's layer: node 45 is in layer 2, so its target falls in
        // 60 to 79.
        const int to = (from / layer + 1) * layer + static_cast<int>(next() % layer);
        const std::string a = "n" + std::to_string(from);
        // The clamp matters when n is not a multiple of 20 and the last layer is short: with n =
        // 50, a draw of 57 becomes n49.
        const std::string b = "n" + std::to_string(to < n ? to : n - 1);
        slots.push_back(add_edge(out.graph, ids.at(a), ids.at(b)));
        ::layout::LayoutEdge edge;
        edge.source = a;
        edge.target = b;
        input.edges.push_back(edge);
    }
    const ::layout::LayoutOutput laid = ::layout::DagreEngine(::layout::DagreParameters{}).layout(input, {});
    // The engine answers by name while the result is keyed by id, so each box is translated
    // through ids.
    for (const auto& [name, box] : laid.nodes) {
        out.result.nodes[ids.at(name)] = {box.position.x, box.position.y, box.size.x, box.size.y, 0};
    }
    out.result.laid_out = true;
    // Taken from the input the engine has just used, so the result carries the spacing its boxes
    // were placed with.
    out.result.applied_spacing = AppliedSpacing{input.node_spacing, input.layer_spacing, 0, input.edge_node_spacing,
                                                input.edge_label_pad, input.tuning};
    // Without layered data result.layered stays unset, and route_scene then passes a null pointer
    // to the scene builder.
    if (laid.layered_data) {
        out.result.layered = build_layered_structure(*laid.layered_data, ids, slots, {}, out.graph, out.result.nodes);
    }
    return out;
}

// The routers below are given its address, so it has to outlive them, which namespace scope
// ensures.
const ::layout::DagreColumnRefitter refitter;

// One drag event: a node moved a little, then an incremental re-route.
void BM_LumaretDragEvent(benchmark::State& state) {
    LaidOut g = layered_graph(500, 1000);
    LumaretEdgeRouter router(10000, true, RouterSelection{.engine_kind = ::layout::LayoutEngineKind::dagre_self_route},
                             &refitter);
    // One complete pass comes first, so the loop measures only incremental work on a router that
    // has already routed the graph.
    router.route_all(g.graph, g.result, LayoutConfig{});
    router.write_routes(g.graph, g.result);
    const std::uint32_t moved = g.graph.nodes[250].id;
    float step = 4.0f;
    for (auto _ : state) {
        g.result.nodes.at(moved).x += step;
        // The sign flips each time, so the node swings between two positions 4 apart and does not
        // drift, however many iterations run.
        step = -step;
        router.reroute_edges(g.graph, g.result, {moved}, false, true);
        benchmark::DoNotOptimize(g.result.edge_routes.size());
    }
    const LumaretPassStatistics& stats = router.last_pass_statistics();
    state.counters["rerouted"] = static_cast<double>(stats.requested_edges);
    state.counters["scene_ms"] = stats.scene_ms;
    state.counters["router_ms"] = stats.router_ms;
    state.counters["total_ms"] = stats.total_ms;
}
BENCHMARK(BM_LumaretDragEvent)->Unit(benchmark::kMillisecond);

// The full pass after a layout: column pass, scene and every edge routed.
void BM_LumaretFullPass(benchmark::State& state) {
    LaidOut g = layered_graph(500, 1000);
    LumaretEdgeRouter router(10000, true, RouterSelection{.engine_kind = ::layout::LayoutEngineKind::dagre_self_route},
                             &refitter);
    router.route_all(g.graph, g.result, LayoutConfig{});
    for (auto _ : state) {
        // route_all ran once above and is not part of the figure; only the repeated write_routes
        // is timed.
        router.write_routes(g.graph, g.result);
        benchmark::DoNotOptimize(g.result.edge_routes.size());
    }
    const LumaretPassStatistics& stats = router.last_pass_statistics();
    state.counters["fallbacks"] = static_cast<double>(stats.fallbacks);
    state.counters["router_ms"] = stats.router_ms;
    state.counters["total_ms"] = stats.total_ms;
}
BENCHMARK(BM_LumaretFullPass)->Unit(benchmark::kMillisecond);

// The router alone over the scene of a laid-out graph, per edge (Partial)
// and with the settling pass (Full).
void route_scene(benchmark::State& state, lumaret::router::RouteMode mode) {
    const int nodes = static_cast<int>(state.range(0));
    const LaidOut g = layered_graph(nodes, nodes * 2);
    const lumaret::router::Scene scene =
        build_router_scene(g.graph, g.result, g.result.layered ? &*g.result.layered : nullptr, kSceneArrowLength);
    const lumaret::router::Config config;
    lumaret::router::RouteRequest request;
    request.mode = mode;
    // Declared outside the loop so that the counters and hashes below can read the final result
    // without being timed.
    lumaret::router::RouteResult last;
    for (auto _ : state) {
        last = lumaret::router::route(scene, config, request, nullptr);
        benchmark::DoNotOptimize(last.outcome.routes.data());
    }
    state.counters["routed"] = static_cast<double>(last.outcome.routes.size());
    state.counters["edges"] = static_cast<double>(scene.edges.size());
    state.counters["astar"] = static_cast<double>(last.outcome.astar_searches);
    state.counters["expansions"] = static_cast<double>(last.outcome.astar_expansions);
    // FNV-1a over every route point's bits: equal figures mean equal routes.
    std::uint32_t hash = 2166136261u;
    std::size_t points = 0;
    for (const lumaret::router::EdgeRoute& route : last.outcome.routes) {
        points += route.points.size();
        for (const lumaret::router::Point& p : route.points)
            for (const float v : {p.x, p.y}) hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 16777619u;
    }
    // A 32-bit value fits a double exactly, so the counter keeps every bit of the hash.
    state.counters["route_hash"] = static_cast<double>(hash);
    state.counters["points"] = static_cast<double>(points);
    // The settling report: seat table and the sweeps' decisions hashed the
    // same way, so a faster pass can be checked against a slower one.
    const lumaret::router::SettleReport& settle = last.outcome.settle;
    std::uint32_t settle_hash = 2166136261u;
    // Feeds all eight bytes, lowest first, whatever the width of the field. A value of 0x0102 goes
    // in as 02, 01 and six zero bytes, and the zeros count too, because each step multiplies.
    auto mix = [&settle_hash](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) settle_hash = (settle_hash ^ static_cast<std::uint32_t>((v >> (8 * i)) & 0xffu)) * 16777619u;
    };
    for (const lumaret::router::SeatTableEntry& seat : settle.seat_table) {
        mix(seat.edge);
        mix(static_cast<std::uint64_t>(seat.end));
        // bit_cast compiles only between types of equal size, so this relies on position being an
        // eight-byte type. Hashing the bits makes even the smallest difference in a value show up.
        mix(std::bit_cast<std::uint64_t>(seat.position));
    }
    // The order of the mix calls is part of the figure. Adding, dropping or moving one changes the
    // hash for an identical report, so compare only runs that mix the same list.
    for (const lumaret::router::VariantDecision& d : settle.variants.decisions) {
        mix(d.edge_id);
        mix(d.variant);
        mix(static_cast<std::uint32_t>(d.source_side));
        mix(static_cast<std::uint32_t>(d.target_side));
        mix(d.sweep);
        mix(d.verdict);
        mix(d.crossings_before);
        mix(d.crossings_after);
        mix(d.chain_length);
        mix(std::bit_cast<std::uint64_t>(d.leg));
    }
    for (const lumaret::router::SeatBound& b : settle.seat_bounds) {
        mix(b.edge);
        mix(std::bit_cast<std::uint64_t>(b.lo));
        mix(std::bit_cast<std::uint64_t>(b.hi));
    }
    // Packs first into the upper half and second into the lower, so (3, 7) and (7, 3) differ.
    // first is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    for (const lumaret::router::IndexPair& pr : settle.overlap_pairs) mix((std::uint64_t{pr.first} << 32) | pr.second);
    for (const lumaret::router::IndexPair& pr : settle.crossed_pairs) mix((std::uint64_t{pr.first} << 32) | pr.second);
    for (const lumaret::router::ChannelReport& lane : settle.lanes) {
        mix(lane.domain);
        mix(lane.component);
        // The cast to 32 bits comes before the widening, so a rank of -1 would go in as 4294967295
        // and not with all 64 bits set.
        mix(static_cast<std::uint32_t>(lane.after_rank));
        mix(std::bit_cast<std::uint64_t>(lane.width));
        mix(lane.tracks);
        mix(std::bit_cast<std::uint64_t>(lane.spacing));
        mix(static_cast<std::uint32_t>(lane.moved));
        mix(static_cast<std::uint32_t>(lane.rejected));
        mix(lane.order_conflicts);
    }
    for (const std::uint32_t c : settle.class_counts) mix(c);
    for (const std::uint32_t c : settle.variants.verdict_counts) mix(c);
    for (const std::uint32_t id : settle.variants.forced_edge_ids) mix(id);
    for (const std::uint32_t id : settle.windows_dropped_by_face) mix(id);
    for (const std::uint32_t id : settle.windows_dropped_by_conflict) mix(id);
    mix(settle.variants.candidates);
    mix(settle.variants.max_side_load);
    mix(static_cast<std::uint32_t>(settle.rejected_seat_routes));
    mix(settle.seat_bounds_dropped);
    state.counters["settle_hash"] = static_cast<double>(settle_hash);
    // Counters such as seated, tries and lane_total are not mixed into settle_hash, so they have
    // to be compared on their own.
    state.counters["seated"] = static_cast<double>(settle.seated);
    state.counters["unseated"] = static_cast<double>(settle.unseated);
    state.counters["tries"] = static_cast<double>(settle.variants.tries);
    state.counters["sweeps"] = static_cast<double>(settle.variants.sweeps);
    state.counters["decisions"] = static_cast<double>(settle.variants.decisions.size());
    state.counters["lane_total"] = static_cast<double>(settle.lane_total);
    state.counters["seat_passes"] = static_cast<double>(settle.seat_passes);
    state.counters["open_conflicts"] = static_cast<double>(settle.open_conflicts);
    state.counters["overlaps"] = static_cast<double>(settle.overlap_count);
    state.counters["tight"] = static_cast<double>(settle.tight_count);
}

// BENCHMARK is given a function of the state alone, so each mode gets its own wrapper.
void BM_LumaretRoutePartial(benchmark::State& state) { route_scene(state, lumaret::router::RouteMode::Partial); }
void BM_LumaretRouteFull(benchmark::State& state) { route_scene(state, lumaret::router::RouteMode::Full); }
BENCHMARK(BM_LumaretRoutePartial)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LumaretRouteFull)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same laid-out graphs through the ext/avoid router, for comparison:
// every node an obstacle with pins, every edge a connector, solved from
// scratch and its routes read back.
void BM_AvoidRoute(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const LaidOut g = layered_graph(nodes, nodes * 2);
    // Routes are written to a copy, so route_all reads the same unchanged g.result in every
    // iteration.
    LayoutResult out = g.result;
    for (auto _ : state) {
        // Built anew inside the loop so that no router state carries over between iterations; its
        // construction and destruction are therefore timed as well.
        LibavoidEdgeRouter router(RouterSelection{});
        router.route_all(g.graph, g.result, LayoutConfig{});
        router.write_routes(g.graph, out);
        benchmark::DoNotOptimize(out.edge_routes.size());
    }
    std::size_t points = 0;
    for (const auto& [id, route] : out.edge_routes) points += route.size();
    state.counters["routed"] = static_cast<double>(out.edge_routes.size());
    state.counters["edges"] = static_cast<double>(g.graph.edges.size());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_AvoidRoute)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
