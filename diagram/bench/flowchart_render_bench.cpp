/*
 * Measures drawing a flowchart into a recording in three situations: a whole scene of 1,000 nodes,
 * a part of 10,000 nodes, and that same part with the kept geometry dropped before each frame.
 * Scene supplies graph and layout with finished routes, so nothing is laid out in the loop. Each
 * pass clears the recording, resets the labels, draws, and leaves its commands for the counter.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/flowchart_renderer.hpp"
#include "../tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram;

constexpr int kColumns = 40;

// A laid-out grid of nodes in mixed shapes, each joined to its right and
// lower neighbours, every fifth edge labelled, and a group per 100 nodes.
struct Scene {
    DiagramGraph graph;
    layout::LayoutResult layout;
    float width = 0.0f;
    float height = 0.0f;

    // Nodes come first, since the joins look up their ids and boxes. 1,000 nodes give 25 rows and
    // 1,935 edges.
    explicit Scene(int count) {
        const model::NodeShape shapes[] = {model::NodeShape::RoundedRect, model::NodeShape::Rect,
                                           model::NodeShape::Diamond, model::NodeShape::Stadium,
                                           model::NodeShape::Circle, model::NodeShape::Hexagon};
        for (int i = 0; i < count; ++i) {
            DiagramNode node;
            node.name = "n" + std::to_string(i);
            node.label = "Step " + std::to_string(i);
            node.shape = shapes[i % 6];
            const std::uint32_t id = graph.add_node(std::move(node));
            layout.nodes[id] = {static_cast<float>(i % kColumns) * 160.0f, static_cast<float>(i / kColumns) * 100.0f,
                                120.0f, 50.0f, 0};
        }
        for (int i = 0; i < count; ++i) {
            const std::uint32_t from = graph.nodes[static_cast<std::size_t>(i)].id;
            const layout::NodeBox& a = layout.nodes[from];
            const auto join = [&](int j) {
                const std::uint32_t to = graph.nodes[static_cast<std::size_t>(j)].id;
                const layout::NodeBox& b = layout.nodes[to];
                DiagramEdge edge;
                edge.from = from;
                edge.to = to;
                // Uses the number of edges before this one is added, so edges 0, 5, 10 and so on
                // get the label.
                if (graph.edges.size() % 5 == 0) edge.label = "yes";
                const std::uint32_t id = graph.add_edge(std::move(edge));
                const glm::vec2 p{a.x + a.width / 2, a.y + a.height / 2};
                const glm::vec2 q{b.x + b.width / 2, b.y + b.height / 2};
                // Centre to centre with a corner between. For neighbours in a grid the corner
                // coincides with one end, so the line is straight: from node 0 at (60, 25) to node
                // 1 at (220, 25) the corner is (220, 25).
                layout.edge_routes[id] = {p, {q.x, p.y}, q};
            };
            // The last column has no right neighbour and the last row no lower one; the second
            // test also covers a last row that is not full.
            if (i % kColumns + 1 < kColumns && i + 1 < count) join(i + 1);
            if (i + kColumns < count) join(i + kColumns);
        }
        for (int g = 0; g * 100 < count; ++g) {
            DiagramSubgraph group;
            group.name = "g" + std::to_string(g);
            group.label = "Group " + std::to_string(g);
            const std::uint32_t id = graph.add_subgraph(std::move(group));
            // The integer division picks the row of the group's first node: group 1 starts at 100
            // / 40 = row 2, so y is 200 and the box reaches from 170 to 450. A hundred nodes fill
            // two and a half rows, so neighbouring boxes can overlap. Only the box is set; no node
            // is assigned to the group.
            const float y = static_cast<float>(g * 100 / kColumns) * 100.0f;
            layout.subgraph_boxes[id] = {-10.0f, y - 30.0f, kColumns * 160.0f, 280.0f};
        }
        width = kColumns * 160.0f;
        // Rounds up to whole rows: 1,000 nodes give 2,500, and 1,001 would give 2,600.
        height = static_cast<float>((count + kColumns - 1) / kColumns) * 100.0f;
    }
};

void BM_RenderFlowchart1000(benchmark::State& state) {
    const Scene scene(1000);
    render::FlowchartRenderConfig config;
    render::RenderScratch scratch;
    config.scratch = &scratch;
    render::RenderCache cache;
    diagram_test::Recording r;
    for (auto _ : state) {
        r.clear();
        // The cache outlives the loop, so its labels are reset here to keep one frame from
        // profiting from those of the last.
        render::reset_label_cache(cache);
        // The empty area and the null view mean that this benchmark draws without a set visible
        // area and without state kept per view.
        const render::RenderArgs args{r.context, scene.layout, {}, 0, {}, nullptr, nullptr};
        render::render_flowchart(args, scene.graph, config, cache, nullptr, nullptr);
        benchmark::DoNotOptimize(r.list.commands.data());
    }
    // The recording is cleared at the start of a pass, not at the end, so it still holds the last
    // frame here.
    state.counters["commands"] = static_cast<double>(r.size());
}
BENCHMARK(BM_RenderFlowchart1000)->Unit(benchmark::kMillisecond);

// 10,000 nodes with a view over a tenth of the scene's area.
void BM_RenderFlowchart10000Culled(benchmark::State& state) {
    const Scene scene(10000);
    render::FlowchartRenderConfig config;
    render::RenderScratch scratch;
    config.scratch = &scratch;
    render::RenderCache cache;
    // Fetched once and passed to every frame, so what the view keeps can be used again by the next
    // one.
    render::ViewRenderState* view = render::edge_state_for(cache, 1, 1);
    // Each side is scaled by the root of a tenth, about 0.316, so that the product of both is a
    // tenth of the area.
    const float side = std::sqrt(0.1f);
    // Starts at 0.3 of each side and ends at about 0.616, so the view lies fully inside the scene:
    // roughly 2,024 by 7,906 out of 6,400 by 25,000.
    const render::VisibleArea area{scene.width * 0.3f, scene.height * 0.3f, scene.width * side,
                                   scene.height * side, true};
    diagram_test::Recording r;
    for (auto _ : state) {
        r.clear();
        render::reset_label_cache(cache);
        const render::RenderArgs args{r.context, scene.layout, {}, 0, area, nullptr, view};
        render::render_flowchart(args, scene.graph, config, cache, nullptr, nullptr);
        benchmark::DoNotOptimize(r.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(r.size());
}
BENCHMARK(BM_RenderFlowchart10000Culled)->Unit(benchmark::kMillisecond);

// The same view while a drag moves routes every frame: what the view keeps
// between frames is dropped and rebuilt each time.
void BM_RenderFlowchart10000CulledWhileDragging(benchmark::State& state) {
    const Scene scene(10000);
    render::FlowchartRenderConfig config;
    render::RenderScratch scratch;
    config.scratch = &scratch;
    render::RenderCache cache;
    // Taken before the loop but used after every forget_layout_geometry, so that call has to leave
    // the state itself in place.
    render::ViewRenderState* view = render::edge_state_for(cache, 1, 1);
    const float side = std::sqrt(0.1f);
    const render::VisibleArea area{scene.width * 0.3f, scene.height * 0.3f, scene.width * side,
                                   scene.height * side, true};
    diagram_test::Recording r;
    for (auto _ : state) {
        r.clear();
        render::reset_label_cache(cache);
        // Stands in for the moved routes: the scene stays the same, and only the dropping and
        // rebuilding is added. The difference from the previous benchmark is the price of that.
        render::forget_layout_geometry(cache);
        const render::RenderArgs args{r.context, scene.layout, {}, 0, area, nullptr, view};
        render::render_flowchart(args, scene.graph, config, cache, nullptr, nullptr);
        benchmark::DoNotOptimize(r.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(r.size());
}
BENCHMARK(BM_RenderFlowchart10000CulledWhileDragging)->Unit(benchmark::kMillisecond);

}  // namespace
