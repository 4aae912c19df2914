/*
 * Times the alignment of long edges on a generated layout of bands, nodes and straight lanes, for
 * 100, 300 and 1000 requested lanes. The input is built once from a fixed seed outside the timed
 * loop, and the iterations share it as a const value, so they all do the same work. Besides the
 * time, the run reports how many shifts the last iteration returned.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lumaret/layout/edges/lane_align.hpp"

namespace {

using namespace lumaret::layout;

std::string nodeId(int band, int column) {
    std::string id = "n";
    id += std::to_string(band);
    id += '_';
    id += std::to_string(column);
    return id;
}

// Twenty bands with up to 30 nodes 40 wide on columns 150 apart, every other
// place left empty, and long edges across two to six bands whose straight
// lanes lie beside their source node.
LaneAlignInput laneLayout(int lanes, unsigned seed) {
    std::mt19937 rng(seed);
    constexpr int kBands = 20;
    constexpr int kColumns = 30;
    LaneAlignInput in;
    std::vector<std::vector<std::size_t>> byBand(kBands);
    for (int b = 0; b < kBands; ++b) in.bands.push_back({100.0 * b, 100.0 * b + 40});
    for (int b = 0; b < kBands; ++b) {
        const LaneBand& band = in.bands[static_cast<std::size_t>(b)];
        for (int i = 0; i < kColumns; ++i) {
            if (rng() % 2 == 0) continue;
            const double x = 150.0 * i + static_cast<double>(rng() % 40);
            // The index is taken before the push, so it is the one the new node gets.
            byBand[static_cast<std::size_t>(b)].push_back(in.nodes.size());
            in.nodes.push_back({nodeId(b, i), b, x, x + 40, band.lo, band.hi});
        }
    }
    for (int e = 0; e < lanes; ++e) {
        // from is 0 to 13 and to lies 2 to 6 bands further on, so to is at most 19, the last band.
        const int from = static_cast<int>(rng() % (kBands - 6));
        const int to = from + 2 + static_cast<int>(rng() % 5);
        const auto& sources = byBand[static_cast<std::size_t>(from)];
        const auto& targets = byBand[static_cast<std::size_t>(to)];
        // A skipped edge is not drawn again, so the input can hold fewer edges than lanes asks
        // for.
        if (sources.empty() || targets.empty()) continue;
        const LaneNode& source = in.nodes[sources[rng() % sources.size()]];
        const LaneNode& target = in.nodes[targets[rng() % targets.size()]];
        const double lane = source.orderHi + 10 + static_cast<double>(rng() % 60);
        // One coordinate for each band strictly between the ends, all equal: an edge from band 3
        // to band 6 gets two.
        in.edges.push_back({e, source.id, target.id, e,
                            std::vector<double>(static_cast<std::size_t>(to - from - 1), lane), true});
    }
    initLaneAlignParams(in.params, 50, 20, 20, 12);
    return in;
}

void BM_AlignLongEdges(benchmark::State& state) {
    const LaneAlignInput in = laneLayout(static_cast<int>(state.range(0)), 11);
    std::size_t moved = 0;
    for (auto _ : state) {
        const LaneAlignResult r = alignLongEdges(in);
        moved = r.shifts.size();
        benchmark::DoNotOptimize(r.passes);
    }
    state.counters["moved"] = static_cast<double>(moved);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AlignLongEdges)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
