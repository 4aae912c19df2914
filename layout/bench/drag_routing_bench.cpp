/*
 * Times one step of dragging a node in a diagram of 500 nodes and 1000 edges, under three ways of
 * rerouting. The three benchmarks build the same diagram and differ in the DragRoutingContext they
 * turn into a pipeline; run_drags then moves one node and calls apply_overrides_and_reroute. The
 * diagram stays constant as the base of each step, while the output layout is carried along from
 * step to step.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"

namespace {

using namespace diagram::layout;

// Nodes in rows of 25 as a layered engine places them, each edge joining a
// node to one a row below and a few columns aside, by a fixed pseudo-random
// sequence; routes are the straight lines between the boxes.
struct Diagram {
    diagram::DiagramGraph graph;
    LayoutResult layout;
};

Diagram layered(std::uint32_t nodes, std::uint32_t edges) {
    Diagram d;
    constexpr std::uint32_t columns = 25;
    for (std::uint32_t i = 0; i < nodes; ++i) {
        diagram::DiagramNode node;
        node.name = "n" + std::to_string(i);
        node.shape = model::NodeShape::Rect;
        // The id comes from the graph and keys the layout too, so both describe the same node.
        const std::uint32_t id = d.graph.add_node(std::move(node));
        d.layout.nodes[id] = {static_cast<float>(i % columns) * 180.0f, static_cast<float>(i / columns) * 140.0f,
                              100.0f + static_cast<float>(i % 3) * 10.0f, 50.0f, 0};
    }
    std::uint32_t seed = 777;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (std::uint32_t e = 0; e < edges; ++e) {
        const std::uint32_t from = next() % nodes;
        const std::int32_t shift = static_cast<std::int32_t>(next() % 5) - 2;
        std::int64_t to = static_cast<std::int64_t>(from) + columns + shift;
        // Targets below the last row fall back to the next node: with 500 nodes, 490 plus 25 plus
        // a shift of 1 gives 516, so the edge goes to 491.
        if (to >= nodes || to < 0) to = (from + 1) % nodes;
        diagram::DiagramEdge edge;
        edge.from = d.graph.nodes[from].id;
        edge.to = d.graph.nodes[static_cast<std::size_t>(to)].id;
        // The boxes are looked up before the edge is moved into the graph, while its ends can
        // still be read.
        const NodeBox& s = d.layout.nodes.at(edge.from);
        const NodeBox& t = d.layout.nodes.at(edge.to);
        const std::uint32_t id = d.graph.add_edge(std::move(edge));
        // A route runs from the middle of the source's bottom side to the middle of the target's
        // top side: from node 0 to node 25 it is (50, 50) to (55, 140).
        d.layout.edge_routes[id] = {{s.x + s.width / 2, s.y + s.height}, {t.x + t.width / 2, t.y}};
    }
    return d;
}

void run_drags(benchmark::State& state, const Diagram& d, const RoutingPipeline& pipeline) {
    // The node halfway through the list, number 250 of 500, has rows above and below it, so its
    // edges can lead both ways.
    const std::uint32_t dragged = d.graph.nodes[d.graph.nodes.size() / 2].id;
    const NodeBox start = d.layout.nodes.at(dragged);
    LayoutResult out = d.layout;
    int step = 0;
    for (auto _ : state) {
        LayoutOverrides overrides;
        // The offset cycles through 0, 4 and so on up to 28, and half of that downwards. It is
        // added to the starting position, so the moves do not pile up: the sixth step is 20 across
        // and 10 down however many came before.
        const float dx = static_cast<float>((step++ % 8) * 4);
        overrides.set_position(dragged, {start.x + dx, start.y + dx * 0.5f});
        benchmark::DoNotOptimize(apply_overrides_and_reroute(out, d.layout, overrides, d.graph, LayoutConfig{}, pipeline));
    }
}

void BM_DragEvent_Injected(benchmark::State& state) {
    const Diagram d = layered(500, 1000);
    LibavoidEdgeRouter router(RouterSelection{});
    // The whole diagram is routed once before the clock starts, on the same router that the
    // context points to, so the drags start from a router that has already been through this
    // diagram.
    router.route_all(d.graph, d.layout, LayoutConfig{});
    DragRoutingContext context;
    context.mode = DragRoutingMode::Injected;
    context.router = &router;
    context.router_option = 1;  // incremental
    // The context holds the router's address, so the router must live until the drags are done.
    run_drags(state, d, build_routing_pipeline(context));
}

void BM_DragEvent_FixedPosition(benchmark::State& state) {
    const Diagram d = layered(500, 1000);
    const LibavoidFixedPositionRouter router(20.0f);
    DragRoutingContext context;
    context.mode = DragRoutingMode::FixedPosition;
    context.fixed_router = &router;
    context.router_option = 1;  // quiet
    run_drags(state, d, build_routing_pipeline(context));
}

void BM_DragEvent_Steps(benchmark::State& state) {
    const Diagram d = layered(500, 1000);
    DragRoutingContext context;
    // This mode is given no router, unlike the two above.
    context.mode = DragRoutingMode::Steps;
    run_drags(state, d, build_routing_pipeline(context));
}

BENCHMARK(BM_DragEvent_Injected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragEvent_FixedPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragEvent_Steps)->Unit(benchmark::kMillisecond);

}  // namespace
