// Hover over a laid-out 2,000-node flowchart: the node, edge and edge label
// hit tests one pointer move runs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "diagram/activity_structure.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/edge_path.hpp"

namespace {

// A tree of 2,000 nodes, every seventh edge labelled.
std::string tree_flowchart() {
    // Node i hangs from node (i - 1) / 2, as in a binary heap: N1 and N2 under N0, N3 and N4 under
    // N1. That gives 1999 edges, of which 285 carry a label.
    std::string text = "flowchart TD\n";
    for (int i = 1; i < 2000; ++i) {
        text += "    N" + std::to_string((i - 1) / 2) + "[Node " + std::to_string((i - 1) / 2) + "] -->";
        if (i % 7 == 0) text += "|yes|";
        text += " N" + std::to_string(i) + "[Node " + std::to_string(i) + "]\n";
    }
    return text;
}

// Holds the laid-out chart with its label boxes and pointer positions. The state pointer refers
// into app, so the two belong together, and it stays null when the rebuild gives no graph state.
struct Hover {
    std::unique_ptr<app::AppState> app = std::make_unique<app::AppState>();
    const app::FlowchartState* state = nullptr;
    diagram::interaction::LabelBoxMap labels;  // as the last paint recorded them
    std::vector<glm::vec2> pointers;

    Hover() {
        app->active_path = "bench.mmd";
        app->document_text.text = tree_flowchart();
        app::UiStatusSink sink(app->document_ui.status_text.get());
        app::rebuild_document(*app, nullptr, sink, app::RebuildMode::source_edit);
        state = app::graph_state_part(app->diagram_state);
        // Leaves the labels and pointers empty; hover_moves tests the state before it touches
        // either.
        if (state == nullptr) return;
        const diagram::layout::ITextMetrics& metrics = diagram::layout::thread_metrics(ui2::text::FontRole::ui, 11);
        for (const diagram::DiagramEdge& edge : state->graph.edges) {
            const auto route = state->layout.edge_routes.find(edge.id);
            // An edge without a label has no box, and a route of fewer than two points has no
            // segment to take a midpoint of.
            if (edge.label.empty() || route == state->layout.edge_routes.end() || route->second.size() < 2) continue;
            const glm::vec2 at = diagram::render::path_midpoint(route->second.data(), route->second.size(), 0, 0);
            const auto [w, h] = diagram::layout::measure_markup_text(metrics, diagram::LabelTextFormat::Plain, edge.label);
            // The box is a centre with half extents, widened by 3 on each side: a text of 20 by 12
            // gives 13 and 9.
            labels[edge.id] = {at.x, at.y, w / 2 + 3, h / 2 + 3};
        }
        const std::optional<ui2::Rect> content = diagram::layout::content_rect(state->layout);
        if (!content) return;
        // A fixed walk over the whole chart.
        std::uint32_t seed = 12345;
        // Each position takes two draws, one per axis. The seed is fixed and its unsigned
        // arithmetic wraps at 32 bits, so every run visits the same 4096 points.
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits, which a float holds exactly, and dividing by 2 to
            // the 24th gives a value from 0 up to but not including 1: 8388608 becomes 0.5.
            const float fx = static_cast<float>(seed >> 8) / 16777216.0f;
            seed = seed * 1664525u + 1013904223u;
            const float fy = static_cast<float>(seed >> 8) / 16777216.0f;
            pointers.push_back({content->x + fx * content->width, content->y + fy * content->height});
        }
    }
};

// With a structure, the hit tests take the one the last paint built, as
// the canvas's render cache keeps it; without, each builds its own.
void hover_moves(benchmark::State& bench, bool painted_structure) {
    // Static, so the chart is laid out once, on the first call, and shared by both benchmarks and
    // by the repeated calls the library makes to settle the iteration count.
    static const Hover hover;
    if (hover.state == nullptr || hover.state->graph.nodes.size() < 2000) {
        bench.SkipWithError("the flowchart did not lay out");
        return;
    }
    diagram::render::RenderViewport viewport;
    const diagram::interaction::HitOptions options{1.5f, 16.0f, 4.0f, 20.0f, 11.0f, 3.0f};
    const diagram::DiagramGraph& graph = hover.state->graph;
    const diagram::layout::LayoutResult& layout = hover.state->layout;
    // Built before the loop in both variants, so its cost is never timed here; only the pointer
    // passed on differs.
    const diagram::ActivityStructure structure(graph);
    const diagram::ActivityStructure* activity = painted_structure ? &structure : nullptr;
    std::size_t i = 0;
    std::size_t hits = 0;
    for (auto _ : bench) {
        // After the last position the walk starts again from the first, so the iteration count may
        // exceed 4096.
        const glm::vec2 screen = hover.pointers[i++ % hover.pointers.size()];
        // The edge and node tests take the screen point and the label test the canvas point, so
        // both forms are needed.
        const glm::vec2 canvas = diagram::interaction::screen_to_canvas(screen, viewport);
        const auto edge = diagram::interaction::hit_edge(screen, graph, layout, viewport, options, activity);
        const auto label = diagram::interaction::hit_edge_label(canvas, graph, layout, &hover.labels,
                                                                options.label_font_size, options.label_padding,
                                                                activity);
        const diagram::DiagramNode* node =
            diagram::interaction::hit_node_shape(screen, graph, layout, viewport, activity);
        // Adding up all three results keeps each hit test in use, so none can be optimized away.
        hits += (edge ? 1 : 0) + (label ? 1 : 0) + (node != nullptr ? 1 : 0);
        benchmark::DoNotOptimize(hits);
    }
    bench.counters["nodes"] = static_cast<double>(graph.nodes.size());
}

void BM_HoverHitTests(benchmark::State& bench) { hover_moves(bench, false); }
BENCHMARK(BM_HoverHitTests)->Unit(benchmark::kMicrosecond);

void BM_HoverHitTestsWithPaintedStructure(benchmark::State& bench) { hover_moves(bench, true); }
BENCHMARK(BM_HoverHitTestsWithPaintedStructure)->Unit(benchmark::kMicrosecond);

}  // namespace
