/*
 * Times painting 1,000 node bodies with opaque strokes, and with half transparent strokes that go
 * through compositing first. The geometry is computed once before the loops and one recorder is
 * cleared per frame, so the times cover painting and recording. The two runs differ in stroke
 * alpha and in the painter they call first.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "diagram/node_geometry.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/shape_compositing.hpp"
#include "../tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram;

// 1,000 node bodies on a grid, cycling through every shape.
std::vector<NodeShapeGeometry> scene() {
    std::vector<NodeShapeGeometry> out;
    for (int i = 0; i < 1000; ++i) {
        DiagramNode node;
        // The remainder includes kLastNodeShape itself; the cast relies on the shape values
        // running from 0 without gaps.
        node.shape = static_cast<model::NodeShape>(i % (kLastNodeShape + 1));
        // 40 columns by 25 rows, with gaps of 40 and 30 between the boxes so that none overlap.
        // Node 85 is in column 5, row 2, at (800, 180).
        const ui2::Rect box{static_cast<float>(i % 40) * 160.0f, static_cast<float>(i / 40) * 90.0f, 120.0f, 60.0f};
        out.push_back(node_shape_geometry(node, box, 6.0f));
    }
    return out;
}

render::ShapeStyle style(float stroke_alpha) {
    render::ShapeStyle s;
    s.fill_color = {0.9f, 0.9f, 1.0f, 1.0f};
    s.stroke_color = {0.2f, 0.2f, 0.4f, stroke_alpha};
    s.stroke_width = 1.5f;
    return s;
}

void BM_PaintNodeShapes(benchmark::State& state) {
    const std::vector<NodeShapeGeometry> shapes = scene();
    const render::ShapeStyle s = style(1.0f);
    diagram_test::Recording r;
    for (auto _ : state) {
        r.clear();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            // Two layers per shape, so no two shapes share one: shape 3 gets 6 and 7.
            const int layer = static_cast<int>(i) * 2;
            render::paint_node_shape(r.context, shapes[i], false, s, {layer, layer + 1});
        }
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_PaintNodeShapes)->Unit(benchmark::kMillisecond);

// Translucent strokes composited; the shapes repeat sizes, so after the
// first frame the regions come from the per-thread cache.
void BM_CompositeTranslucentStrokes(benchmark::State& state) {
    const std::vector<NodeShapeGeometry> shapes = scene();
    const render::ShapeStyle s = style(0.5f);
    diagram_test::Recording r;
    for (auto _ : state) {
        r.clear();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const int layer = static_cast<int>(i) * 2;
            // A false result means the compositing did not take the shape, so the plain painter
            // draws it instead.
            if (!render::fill_and_stroke_shape(r.context, s, {layer, layer + 1}, 1.0f, 0.0f, shapes[i])) {
                render::paint_node_shape(r.context, shapes[i], false, s, {layer, layer + 1});
            }
        }
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_CompositeTranslucentStrokes)->Unit(benchmark::kMillisecond);

}  // namespace
