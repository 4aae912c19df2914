/*
 * Measures how long it takes to lay one stored node position over a finished flowchart layout. The
 * source text is generated, then parsed and laid out through the document rebuild, and one node
 * near the middle gets an override. The routing context is prepared once, outside the loop, so the
 * timing covers the overlay alone. Two benchmarks share this path, without and with subgraphs, at
 * 200, 1000 and 5000 nodes.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "app/rebuild/stored_geometry.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "diagram/layout/layout_config.hpp"

namespace {

// A chain of n nodes with a few forward links; with groups, every ten
// nodes sit in a subgraph of their own.
std::string flowchart(int nodes, bool groups) {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < nodes; ++i) {
        // A group opens at multiples of ten and closes at the tenth node or at the last one, so 25
        // nodes give G0 and G1 with ten nodes and G2 with N20 to N24.
        if (groups && i % 10 == 0) text += "  subgraph G" + std::to_string(i / 10) + "\n";
        text += "    N" + std::to_string(i) + "[Node " + std::to_string(i) + "]\n";
        if (groups && (i % 10 == 9 || i + 1 == nodes)) text += "  end\n";
    }
    for (int i = 1; i < nodes; ++i) text += "  N" + std::to_string(i - 1) + " --> N" + std::to_string(i) + "\n";
    // Adds links that skip four nodes, N0 to N5, then N7 to N12 and so on; 200 nodes get 28 of
    // these on top of 199 chain links.
    for (int i = 5; i < nodes; i += 7) text += "  N" + std::to_string(i - 5) + " --> N" + std::to_string(i) + "\n";
    return text;
}

// One stored move laid over the engine layout, as the frame after a drop.
void overlay_after_one_move(benchmark::State& state, bool groups) {
    const int nodes = static_cast<int>(state.range(0));
    auto app = std::make_unique<app::AppState>();
    app->settings.layout.engine_by_type.fill(layout::LayoutEngineKind::dagre);
    app->active_path = "bench.mmd";
    app->document_text.text = flowchart(nodes, groups);
    app::UiStatusSink sink(app->document_ui.status_text.get());
    app::rebuild_document(*app, nullptr, sink, app::RebuildMode::source_edit);
    app::FlowchartState* laid_out = app::graph_state_part(app->diagram_state);
    if (laid_out == nullptr || laid_out->layout.nodes.empty()) {
        state.SkipWithError("the flowchart did not lay out");
        return;
    }
    const std::string moved = "N" + std::to_string(nodes / 2);
    // The box is copied so that the stored position is an offset from where the engine put the
    // node, 60 right and 20 down.
    const diagram::layout::NodeBox box = laid_out->layout.nodes.at(laid_out->node_index.at(moved));
    diagram::interaction::GenericOverrides stored;
    stored.set_position(moved, {box.x + 60.0f, box.y + 20.0f});
    const app::pipeline::BuildContext build = app::pipeline::make_active_build_context(*app, 0);
    const diagram::layout::LayoutConfig config = app::pipeline::layout_config_for(build);
    diagram::layout::DragRoutingContext routing;
    // The context keeps a pointer to the config, so config has to outlive the loop below.
    routing.config = &config;
    app->prepare_drag_routing(laid_out->kind, laid_out->graph, laid_out->layout, true, routing);
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::detail::overlay_stored_geometry(*laid_out, stored, routing));
    }
    state.SetLabel(std::to_string(laid_out->graph.edges.size()) + " edges");
}

void BM_OverlayAfterOneMove(benchmark::State& state) { overlay_after_one_move(state, false); }
BENCHMARK(BM_OverlayAfterOneMove)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_OverlayAfterOneMoveWithSubgraphs(benchmark::State& state) { overlay_after_one_move(state, true); }
BENCHMARK(BM_OverlayAfterOneMoveWithSubgraphs)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
