// The orthogonal edge router on generated layered scenes: a full request,
// and the re-route of the dirty edges after one node moved.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

#include "lumaret/router/dirty_edges.hpp"
#include "lumaret/router/route.hpp"
#include "lumaret/router/route_context.hpp"
#include "tests/router/generated_scenes.hpp"

namespace {

using namespace lumaret::router;

// Turns the outcome of one routing call into benchmark counters. It is called after the timed
// loop, so the hashing does not add to the measured time.
void report_routed(benchmark::State& state, const RouteResult& r) {
    state.counters["edges"] = static_cast<double>(r.outcome.reports.size());
    state.counters["routed"] = static_cast<double>(r.outcome.routes.size());
    state.counters["astar"] = static_cast<double>(r.outcome.astar_searches);
    state.counters["expansions"] = static_cast<double>(r.outcome.astar_expansions);
    // FNV-1a over every route point's bits: equal figures mean equal routes.
    std::uint32_t hash = 2166136261u;
    // Routes are mixed in as stored, x before y, so the same routes in another sequence give
    // another figure.
    for (const EdgeRoute& route : r.outcome.routes) {
        for (const Point& p : route.points) {
            for (const float v : {p.x, p.y}) {
                // Each step takes a whole 32-bit word, and the unsigned product wraps by
                // definition. Working on bits makes the slightest change of a coordinate count;
                // even 0.0 and -0.0 differ.
                hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 16777619u;
            }
        }
    }
    // A double holds every 32-bit integer exactly, so the conversion loses nothing.
    state.counters["route_hash"] = static_cast<double>(hash);
}

void BM_Route(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    // 100 nodes come with 150 requested edges. Count and seed match the other benchmarks here, so
    // their figures refer to the same scene.
    const Scene scene = generated::layered_scene(nodes, nodes * 3 / 2, 7);
    const Config config;
    RouteResult last;
    for (auto _ : state) {
        last = route(scene, config, RouteRequest{}, nullptr);
        benchmark::DoNotOptimize(last.outcome.routes.data());
    }
    report_routed(state, last);
}
BENCHMARK(BM_Route)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Seats and the lattice alone, before any edge is searched.
void BM_RouteContext(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const Scene scene = generated::layered_scene(nodes, nodes * 3 / 2, 7);
    const Config config;
    for (auto _ : state) {
        // The context is local to the iteration, so destroying it is timed along with building it.
        const RouteContext context = build_route_context(scene, config);
        benchmark::DoNotOptimize(context.lattice().grid.data());
        state.counters["lattice_nodes"] = static_cast<double>(context.lattice().node_count());
    }
}
BENCHMARK(BM_RouteContext)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first full routing and the move happen before the loop; the timed part is finding the dirty
// edges and routing them again. Neither scene nor the first routes change afterwards, so every
// iteration handles the same move.
void BM_RerouteAfterMove(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const Scene before = generated::layered_scene(nodes, nodes * 3 / 2, 7);
    const Config config;
    const RouteResult first = route(before, config, RouteRequest{}, nullptr);
    Scene after = before;
    Box& moved = after.nodes[static_cast<std::size_t>(nodes / 2)].box;
    // Both corners shift by the same (40, 10), so the box keeps its size.
    moved = {moved.x0 + 40, moved.y0 + 10, moved.x1 + 40, moved.y1 + 10};
    RouteResult last;
    std::size_t dirty = 0;
    for (auto _ : state) {
        const DirtyEdges d = find_dirty_edges(before, after, first.outcome.routes, config);
        RouteRequest request;
        // Limits the request to the dirty edges; the route counters below therefore come from this
        // request, not from the first full one.
        request.selection = d.edge_ids;
        last = route(after, config, request, nullptr);
        dirty = d.edge_ids.size();
        benchmark::DoNotOptimize(last.outcome.routes.data());
    }
    report_routed(state, last);
    state.counters["dirty"] = static_cast<double>(dirty);
}
BENCHMARK(BM_RerouteAfterMove)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
