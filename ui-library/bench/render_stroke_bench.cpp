// Stroke outlines of diagram-edge-like polylines.

#include <benchmark/benchmark.h>

#include <cmath>

#include "ui2/render_context/path_cache.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace {

// An open polyline of `segments` segments zig-zagging to the right, or
// upwards when `upwards` is set.
ui2::VectorPath edge(int segments, bool upwards = false) {
    ui2::VectorPathBuilder b;
    b.move_to({0, 0});
    for (int i = 1; i <= segments; ++i) {
        const float x = static_cast<float>(i) * 12.0f;
        const float y = (i % 2 == 0) ? 0.0f : 9.0f + 3.0f * std::sin(static_cast<float>(i));
        b.line_to(upwards ? glm::vec2(y, x) : glm::vec2(x, y));
    }
    return b.build(0.25f);
}

void BM_DashedStrokeOutline200(benchmark::State& state) {
    const ui2::VectorPath path = edge(200);
    const float dashes[] = {6.0f, 4.0f};
    std::size_t triangles = 0;
    for (auto _ : state) {
        const ui2::VectorPath outline = ui2::build_stroke_outline(path, dashes, 2, 1.5f, 1.0f);
        triangles = outline.fill_triangles().size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_DashedStrokeOutline200)->Unit(benchmark::kMillisecond);

// The same edge running upwards: the cost should not depend on the direction.
void BM_DashedStrokeOutline200Upwards(benchmark::State& state) {
    const ui2::VectorPath path = edge(200, true);
    const float dashes[] = {6.0f, 4.0f};
    for (auto _ : state) {
        const ui2::VectorPath outline = ui2::build_stroke_outline(path, dashes, 2, 1.5f, 1.0f);
        benchmark::DoNotOptimize(outline.fill_triangles().size());
    }
}
BENCHMARK(BM_DashedStrokeOutline200Upwards)->Unit(benchmark::kMillisecond);

void BM_SolidStrokeOutline200(benchmark::State& state) {
    const ui2::VectorPath path = edge(200);
    for (auto _ : state) {
        const ui2::VectorPath outline = ui2::build_stroke_outline(path, nullptr, 0, 1.5f, 1.0f);
        benchmark::DoNotOptimize(outline.fill_triangles().size());
    }
}
BENCHMARK(BM_SolidStrokeOutline200)->Unit(benchmark::kMillisecond);

// The same dashed outline when it is already in the path cache.
void BM_DashedStrokeOutline200Cached(benchmark::State& state) {
    const ui2::VectorPath path = edge(200);
    const float dashes[] = {6.0f, 4.0f};
    ui2::VectorPathCache cache;
    cache.stroke(path, dashes, 2, 1.5f, 1.0f);
    for (auto _ : state) benchmark::DoNotOptimize(&cache.stroke(path, dashes, 2, 1.5f, 1.0f));
}
BENCHMARK(BM_DashedStrokeOutline200Cached);

}  // namespace

namespace {

// A plain path lookup in a full cache: the hit is the last entry scanned.
void BM_PathCacheHitAt512(benchmark::State& state) {
    ui2::VectorPathCache cache;
    ui2::VectorPathBuilder last;
    for (int i = 0; i < 512; ++i) {
        ui2::VectorPathBuilder b;
        const float x = static_cast<float>(i);
        b.move_to({x, 0}).line_to({x + 10, 0}).line_to({x + 10, 10}).line_to({x, 10}).close();
        cache.path(b, 0.25f);
        if (i == 511) last = b;
    }
    for (auto _ : state) benchmark::DoNotOptimize(&cache.path(last, 0.25f));
}
BENCHMARK(BM_PathCacheHitAt512);

}  // namespace

namespace {

// Filling many nested contours: 20 x 20 cells, each a square ring with a hole
// holding an island (1200 contours).
void BM_NestedRingsFill1200(benchmark::State& state) {
    ui2::VectorPathBuilder b;
    for (int kind = 0; kind < 3; ++kind) {
        const float inset = 10.0f * static_cast<float>(kind) - (kind == 2 ? 5.0f : 0.0f);
        for (int c = 0; c < 400; ++c) {
            const float x = static_cast<float>(c % 20) * 50.0f + inset;
            const float y = static_cast<float>(c / 20) * 50.0f + inset;
            const float side = 40.0f - 2.0f * inset;
            b.move_to({x, y}).line_to({x + side, y}).line_to({x + side, y + side}).line_to({x, y + side}).close();
        }
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        const ui2::VectorPath path = b.build(0.25f);
        triangles = path.fill_triangles().size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_NestedRingsFill1200)->Unit(benchmark::kMillisecond);

}  // namespace
