/*
 * Times layout_with_kernel and build_lumaret_request on a generated chain of grouped nodes. The
 * chain and the overrides are built before the timed loop, so only the call under test is
 * measured. For the driver, grid_kernel is passed in as the layout step and merely fills a fixed
 * grid, which keeps its own share of the time small.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "layout/engines/dagre_request.hpp"
#include "layout/engines/layered_driver.hpp"

namespace {

using namespace layout;

std::string name(const char* prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

// A chain of n nodes in groups of 20, one edge between neighbours and one
// across every ten.
LayoutInput chain(int n) {
    LayoutInput in;
    for (int i = 0; i < n; ++i) {
        LayoutNode node;
        node.id = name("n", i);
        node.size = {80, 40};
        in.nodes.push_back(node);
        // Node 0 opens the first group, so groups.back() on the next line is valid for every node.
        if (i % 20 == 0) in.groups.push_back({name("g", i / 20), "", {}, {}, {}, 0, 0, 0});
        in.groups.back().members.push_back(node.id);
    }
    for (int i = 1; i < n; ++i) {
        LayoutEdge edge;
        edge.source = name("n", i - 1);
        edge.target = name("n", i);
        in.edges.push_back(edge);
        if (i >= 10 && i % 10 == 0) {
            // push_back took a copy, so the same edge is reused with only its source changed: i =
            // 30 adds n29 to n30, then n20 to n30.
            edge.source = name("n", i - 10);
            in.edges.push_back(edge);
        }
    }
    return in;
}

// A kernel of the driver's own cost: one box per node, one path per edge.
LayoutOutput grid_kernel(const LayoutInput& in) {
    LayoutOutput out;
    out.nodes.reserve(in.nodes.size());
    for (std::size_t i = 0; i < in.nodes.size(); ++i) {
        // Fifty boxes a row at a pitch of 100 by 60: node 73 goes to column 23 of row 1, at (2300,
        // 60).
        out.nodes[in.nodes[i].id] = NodeBox{{static_cast<float>(i % 50) * 100, static_cast<float>(i / 50) * 60},
                                            in.nodes[i].size};
    }
    LayeredData data;
    data.edge_paths.assign(in.edges.size(), Polyline{{0, 0}, {1, 1}});
    data.edge_label_sizes.assign(in.edges.size(), glm::vec2(0));
    out.layered_data = std::move(data);
    return out;
}

// range(0): nodes; range(1): every how many-th node is locked (0: none).
void BM_LayoutWithKernel(benchmark::State& state) {
    const LayoutInput in = chain(static_cast<int>(state.range(0)));
    NodeOverrideMap overrides;
    // Zero skips the loop, which would never advance with a step of 0. A value of 10 locks 200 of
    // 2000 nodes.
    if (const auto every = state.range(1)) {
        for (std::size_t i = 0; i < in.nodes.size(); i += static_cast<std::size_t>(every)) {
            overrides[in.nodes[i].id] = LayoutNodeOverride{{1, 1}, {80, 40}, true, true, true};
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(layout_with_kernel(in, overrides, grid_kernel));
}
BENCHMARK(BM_LayoutWithKernel)->Args({2000, 0})->Args({2000, 10})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

void BM_BuildLumaretRequest(benchmark::State& state) {
    const LayoutInput in = chain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(build_lumaret_request(in, DagreParameters{}));
}
BENCHMARK(BM_BuildLumaretRequest)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
