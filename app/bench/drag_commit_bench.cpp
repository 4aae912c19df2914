// The release of a drag of 50 nodes in a 1,000-node flowchart: the snap,
// the stored layouts before and after, the apply with its re-route and the
// capture of the re-routed waypoints.

#include <benchmark/benchmark.h>

#include <string>

#include "app/views/node_drag.hpp"
#include "app/views/view_factory.hpp"
#include "flowchart_fixture.hpp"

namespace {

void drag_commit(benchmark::State& bench) {
    std::unique_ptr<app::AppState> app = app::bench::open_flowchart();
    if (app::graph_state_part(app->diagram_state) == nullptr) {
        bench.SkipWithError("the flowchart did not lay out");
        return;
    }
    float shift = 40.0f;
    for (auto _ : bench) {
        bench.PauseTiming();
        app::NodeDragState& drag = app->canvas.node_drag;
        app::AnyViewBehavior behavior = app::make_view_behavior(*app);
        drag.active = true;
        drag.anchor_id = "N500";
        for (int i = 500; i < 550; ++i) {
            const std::string id = "N" + std::to_string(i);
            const glm::vec4 rect = behavior.get()->node_bounds(id).value().rect;
            drag.origins[id] = {rect.x, rect.y};
            behavior.get()->set_node_position(id, {rect.x + shift, rect.y}, false);
        }
        shift = -shift;
        bench.ResumeTiming();
        app::commit_node_drag(*app, nullptr, false);
    }
    bench.counters["history"] = static_cast<double>(app->history.size());
}
BENCHMARK(drag_commit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
