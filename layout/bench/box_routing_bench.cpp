/*
 * Builds a synthetic grid of boxes with empty edge routes and times route_box_to_box on a fresh
 * copy of it per iteration. The data depends only on the two counts given as arguments, so runs
 * can be compared. The copy is made with the clock stopped, which leaves the routing call, the
 * size read and the freeing of the copy in the measured time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "layout/pipeline/box_routing.hpp"

namespace {

using diagram::layout::EdgeEndMap;
using diagram::layout::LayoutResult;

// A class-like diagram: boxes in rows of 40 as a layered engine places them,
// each edge joining a node to one a row or two below and a few columns
// aside, by a fixed pseudo-random sequence.
struct ClassLike {
    LayoutResult layout;
    EdgeEndMap ends;
};

ClassLike class_like(std::uint32_t nodes, std::uint32_t edges) {
    ClassLike d;
    constexpr std::uint32_t columns = 40;
    for (std::uint32_t i = 0; i < nodes; ++i) {
        const float x = static_cast<float>(i % columns) * 200.0f;
        const float y = static_cast<float>(i / columns) * 160.0f;
        const float width = 120.0f + static_cast<float>(i % 3) * 20.0f;
        const float height = 60.0f + static_cast<float>(i % 4) * 10.0f;
        // Ids start at 1, so index i is node i + 1, here and in the edge ends below.
        d.layout.nodes[i + 1] = {x, y, width, height, 0};
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, and the shift drops the low eight bits, the least
        // random ones of such a generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (std::uint32_t e = 1; e <= edges; ++e) {
        const std::uint32_t from = next() % nodes;
        const std::uint32_t rows = 1 + next() % 2;
        const std::int32_t shift = static_cast<std::int32_t>(next() % 5) - 2;
        std::int64_t to = static_cast<std::int64_t>(from) + rows * columns + shift;
        // A target past the last node turns back one row: with 1000 nodes, 990 plus 40 gives 1030,
        // so the edge goes to 950 instead, stored as id 951.
        if (to >= nodes) to = from >= columns ? from - columns : (from + 1) % nodes;
        d.ends[e] = {from + 1, static_cast<std::uint32_t>(to) + 1};
        d.layout.edge_routes[e] = {};
    }
    return d;
}

void BM_BoxToBoxFallback(benchmark::State& state) {
    const ClassLike base =
        class_like(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    const diagram::layout::IPortFaceStrategy& strategy = diagram::layout::default_port_face_strategy();
    for (auto _ : state) {
        state.PauseTiming();
        ClassLike run = base;
        state.ResumeTiming();
        diagram::layout::route_box_to_box(run.layout, run.ends, false, diagram::Direction::top_bottom, strategy, nullptr);
        benchmark::DoNotOptimize(run.layout.edge_routes.size());
    }
}
BENCHMARK(BM_BoxToBoxFallback)->Args({1000, 1500})->Args({200, 300})->Unit(benchmark::kMillisecond);

}  // namespace
