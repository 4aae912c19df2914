// Ordering and horizontal placement on proper layered graphs (every edge
// joins adjacent ranks, as after long-edge normalisation): 20 nodes per
// rank, about 1.5 edges per node, a fifth of the nodes dummies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/order/barycenter.hpp"
#include "lumaret/layout/order/constraint_conflicts.hpp"
#include "lumaret/layout/order/cross_count.hpp"
#include "lumaret/layout/order/entry_sort.hpp"
#include "lumaret/layout/order/initial_order.hpp"
#include "lumaret/layout/order/layer_graph.hpp"
#include "lumaret/layout/order/subgraph_constraints.hpp"
#include "lumaret/layout/position/position_x.hpp"

namespace {

using namespace lumaret::layout;
using Layering = std::vector<std::vector<std::string>>;

constexpr int kPerRank = 20;

// The seed is fixed, so benchmarks of equal size work on the same graph. Whole ranks only are
// made: Range(1000, 8000) with multiplier 2 also yields 1024, which gives 51 ranks and 1020 nodes,
// while the complexity fit is still told 1024.
Graph layered(int nodes) {
    std::mt19937 rng(7);
    Graph g(GraphOptions{true, true, true});
    const int ranks = nodes / kPerRank;
    for (int r = 0; r < ranks; ++r)
        for (int k = 0; k < kPerRank; ++k) {
            NodeLabel label;
            label.rank = r;
            label.width = 20 + static_cast<double>(rng() % 100);
            if (rng() % 5 == 0) label.dummy = "edge";
            g.setNode(std::to_string(r * kPerRank + k), label);
        }
    for (int r = 0; r + 1 < ranks; ++r)
        for (int e = 0; e < kPerRank * 3 / 2; ++e) {
            // Both ends are drawn with replacement, so a node may get several edges or none.
            const int v = r * kPerRank + static_cast<int>(rng() % kPerRank);
            const int w = (r + 1) * kPerRank + static_cast<int>(rng() % kPerRank);
            g.setEdge(std::to_string(v), std::to_string(w));
        }
    return g;
}

// Turns each id's place in its layer into its order, counting from 0. Every id in the layering
// must name a node of g, as the looked-up node is used directly.
void writeOrders(Graph& g, const Layering& layering) {
    for (const auto& layer : layering)
        for (std::size_t o = 0; o < layer.size(); ++o)
            g.node(layer[o])->order = static_cast<std::int32_t>(o);
}

// One sweep over flat layer graphs, built from the stages alone: copy the
// current orders in, sort the root's children, write the new orders back.
void sweep(Graph& g, std::vector<Graph>& layers, bool biasRight) {
    // Lives for the whole sweep: what is added after one layer is weighed when the later layers
    // are resolved. The next sweep starts again with an empty one.
    Graph constraints(GraphOptions{true, false, false});
    for (Graph& layer : layers) {
        // The layer graphs are reused from sweep to sweep, so their orders are stale until
        // refreshed from g. This also brings in the orders just given to the previous layer, which
        // the barycenters of this one depend on.
        for (const std::string& v : layer.nodes())
            if (const NodeLabel* label = g.nodeConst(v)) layer.node(v)->order = label->order;
        const std::string root = layer.graphConst().root;
        const auto entries = order::barycenter(layer, layer.children(root));
        const auto resolved = order::resolveConstraintConflicts(entries, constraints);
        const order::SortResult sorted = order::sortEntries(resolved, biasRight);
        for (std::size_t o = 0; o < sorted.vs.size(); ++o) {
            const auto order = static_cast<std::int32_t>(o);
            layer.node(sorted.vs[o])->order = order;
            // Writing to g as well is what lets the next layer's copy step and the crossing count
            // after the sweep see the new order.
            g.node(sorted.vs[o])->order = order;
        }
        order::addSubgraphConstraints(layer, constraints, sorted.vs);
    }
}

// The stop rule of the ordering stage: sweeps alternate up and down, and
// three sweeps in a row without fewer crossings end the loop.
int orderGraph(Graph& g) {
    const std::int32_t top = highestRank(g);
    std::vector<std::int32_t> downRanks;
    std::vector<std::int32_t> upRanks;
    // Each family leaves out the rank its sweep starts from, which has no earlier neighbour rank
    // to be ordered by. With top = 3, down visits 1, 2, 3 and up visits 2, 1, 0; the lists must
    // keep this sequence because sweep takes the layers as they come.
    for (std::int32_t r = 1; r <= top; ++r) downRanks.push_back(r);
    for (std::int32_t r = top - 1; r >= 0; --r) upRanks.push_back(r);
    std::vector<Graph> down = order::buildLayerGraphs(g, downRanks, order::Relationship::InEdges);
    std::vector<Graph> up = order::buildLayerGraphs(g, upRanks, order::Relationship::OutEdges);
    // The initial order can be written after the layer graphs are built, since sweep copies the
    // current orders into them before using them.
    writeOrders(g, order::initialOrder(g));
    double best = std::numeric_limits<double>::infinity();
    int sweeps = 0;
    // best starts at infinity, so a finite first count is an improvement and at least four sweeps
    // run: one that improves and three that do not. If the last improvement comes in sweep 6, the
    // loop ends after sweep 9. Only the best count is remembered, so g is left with the order of
    // the last sweep.
    for (int k = 0, since = 0; since < 3; ++k, ++since, ++sweeps) {
        // The cases repeat every four sweeps: up, down, up with bias to the right, down with bias
        // to the right.
        sweep(g, k % 2 ? down : up, k % 4 >= 2);
        const double crossings = order::countCrossings(g, rankRows(g));
        if (crossings < best) {
            best = crossings;
            since = -1;  // the loop's ++since makes it 0
        }
    }
    return sweeps;
}

void BM_InitialOrder(benchmark::State& state) {
    const Graph g = layered(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(order::initialOrder(g));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InitialOrder)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CountCrossings(benchmark::State& state) {
    Graph g = layered(static_cast<int>(state.range(0)));
    // The layering is computed once outside the loop, so only the counting is timed.
    const Layering layering = order::initialOrder(g);
    for (auto _ : state) benchmark::DoNotOptimize(order::countCrossings(g, layering));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CountCrossings)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

// Both families, as the ordering stage builds them once per run.
void BM_LayerGraphs(benchmark::State& state) {
    Graph g = layered(static_cast<int>(state.range(0)));
    std::vector<std::int32_t> ranks;
    for (std::int32_t r = 1; r <= highestRank(g); ++r) ranks.push_back(r);
    for (auto _ : state) {
        benchmark::DoNotOptimize(order::buildLayerGraphs(g, ranks, order::Relationship::InEdges));
        benchmark::DoNotOptimize(order::buildLayerGraphs(g, ranks, order::Relationship::OutEdges));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayerGraphs)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OrderingSweeps(benchmark::State& state) {
    const Graph fresh = layered(static_cast<int>(state.range(0)));
    int sweeps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // orderGraph rewrites the orders in g, so each iteration gets an untimed copy and goes
        // through the same sweeps; that is why the count from the last one can stand for all.
        Graph g = fresh;
        state.ResumeTiming();
        sweeps = orderGraph(g);
    }
    state.counters["sweeps"] = sweeps;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderingSweeps)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

// One downward sweep over prebuilt layer graphs, with the crossing count
// the stage takes after it.
void BM_OneSweep(benchmark::State& state) {
    Graph g = layered(static_cast<int>(state.range(0)));
    writeOrders(g, order::initialOrder(g));
    std::vector<std::int32_t> ranks;
    for (std::int32_t r = 1; r <= highestRank(g); ++r) ranks.push_back(r);
    std::vector<Graph> down = order::buildLayerGraphs(g, ranks, order::Relationship::InEdges);
    for (auto _ : state) {
        // g is not reset between iterations: the first sweep starts from the initial order, each
        // later one from the order the previous sweep left.
        sweep(g, down, false);
        benchmark::DoNotOptimize(order::countCrossings(g, rankRows(g)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OneSweep)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PositionX(benchmark::State& state) {
    Graph g = layered(static_cast<int>(state.range(0)));
    // Placement works on an ordered graph, so the orders are settled here, outside the timed loop.
    orderGraph(g);
    for (auto _ : state) benchmark::DoNotOptimize(position::positionX(g));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PositionX)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
