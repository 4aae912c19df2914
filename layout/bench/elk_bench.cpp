// The ELK engine through the real layout server beside the in-house layered
// layout on the same graph, and the ELK engine's JSON work alone.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/elk_graph.hpp"
#include "layout/engines/elk_server_engine.hpp"
#include "tests/support/elk_server_process.hpp"
#include "util/json_text.hpp"

namespace {

using namespace layout;

// A connected acyclic graph: a random tree plus extra forward edges.
LayoutInput random_graph(int nodes, int edges) {
    LayoutInput input;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        // The generator relies on unsigned wrap-around, and the fixed start value makes equal
        // arguments give equal graphs.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < nodes; ++i) {
        LayoutNode node;
        node.id = std::string("n").append(std::to_string(i));
        node.label = std::string("Node ").append(std::to_string(i));
        node.size = {120.0f, 40.0f};
        input.nodes.push_back(node);
    }
    for (int i = 0; i < edges; ++i) {
        // The first nodes - 1 edges lead to nodes 1, 2, 3 and so on, so each node but the first
        // gets one from an earlier node: that is the tree. Later edges pick any target but node 0.
        // With 100 nodes and 150 edges, 99 make the tree and 51 are extra. Asking for edges needs
        // at least two nodes, or the remainder would be taken by zero.
        const int target = i < nodes - 1 ? i + 1 : 1 + static_cast<int>(next() % static_cast<std::uint32_t>(nodes - 1));
        // The source index is always below the target, which rules out cycles and self-loops; two
        // edges may still join the same pair.
        const int source = static_cast<int>(next() % static_cast<std::uint32_t>(target));
        LayoutEdge edge;
        edge.source = input.nodes[static_cast<std::size_t>(source)].id;
        edge.target = input.nodes[static_cast<std::size_t>(target)].id;
        input.edges.push_back(edge);
    }
    return input;
}

// What a server answers for the graph: every node placed, every edge routed.
std::string answer_for(const LayoutInput& input) {
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < input.nodes.size(); ++i) {
        // Nodes fill a grid of 30 columns: node 31 stands at (170, 100). For 1000 nodes the last
        // box ends at 2700 down and the widest row at 4490, inside the 4600 by 2800 given for the
        // root.
        children.push_back({{"id", input.nodes[i].id}, {"x", 20.0 + 150.0 * static_cast<double>(i % 30)},
                            {"y", 20.0 + 80.0 * static_cast<double>(i / 30)}, {"width", 120.0}, {"height", 40.0}});
    }
    // Starting from an explicit array keeps the value an empty list when there are no edges; a
    // default JSON value would be written as null.
    nlohmann::json edges = nlohmann::json::array();
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        // All edges get the same four-point route, whatever their ends, since only the amount of
        // JSON matters here. Their ids are counted from e0.
        edges.push_back({{"id", std::string("e").append(std::to_string(i))},
                         {"sections", {{{"startPoint", {{"x", 140.0}, {"y", 40.0}}},
                                        {"bendPoints", {{{"x", 150.0}, {"y", 40.0}}, {{"x", 150.0}, {"y", 120.0}}}},
                                        {"endPoint", {{"x", 170.0}, {"y", 120.0}}}}}}});
    }
    return util::dump_json_replacing(nlohmann::json{{"id", "root"}, {"width", 4600.0}, {"height", 2800.0},
                                                    {"children", children}, {"edges", edges}});
}

void BM_ElkLayeredRealServer_100Nodes150Edges(benchmark::State& state) {
    // The library may call this function several times to settle the iteration count; a static
    // server is started on the first call and kept until the program ends.
    static layout::testing::ElkServerProcess server;
    if (!server.started()) {
        state.SkipWithError("no layout server bundle beside bin/");
        return;
    }
    const LayoutInput input = random_graph(100, 150);
    ElkServerConfig config;
    config.url = server.url();
    config.timeout_ms = 60000;
    const ElkServerEngine engine(std::move(config));
    // The engine and the client log every request.
    std::fflush(stderr);
    // A copy of the error stream's descriptor is kept so that it can be restored. The flush above
    // comes first, so text already buffered still reaches the real stream.
    const int saved = ::dup(2);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(quiet, 2);
    // One layout runs outside the measurement, so first-request costs are left out and a server
    // that cannot answer is noticed before the loop.
    const bool warm = engine.layout(input, {}).status == LayoutStatus::complete;
    if (warm) {
        for (auto _ : state) benchmark::DoNotOptimize(engine.layout(input, {}));
    }
    // Whatever is still buffered must be flushed before the descriptor is put back, or the log
    // text would show up on the real stream after all.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(quiet);
    // The failure is reported with the error stream already restored.
    if (!warm) state.SkipWithError("the server laid nothing out");
}
BENCHMARK(BM_ElkLayeredRealServer_100Nodes150Edges)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same graph through Lumaret, the in-house layered layout.
void BM_LumaretLayered_100Nodes150Edges(benchmark::State& state) {
    // The same counts and the same fixed sequence give exactly the graph used for the server.
    const LayoutInput input = random_graph(100, 150);
    const DagreEngine engine{DagreParameters{}};
    // This call both checks that the engine can finish the graph and serves as an untimed first
    // run.
    if (engine.layout(input, {}).status != LayoutStatus::complete) {
        state.SkipWithError("the layered layout laid nothing out");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.layout(input, {}));
}
BENCHMARK(BM_LumaretLayered_100Nodes150Edges)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// 1,000 nodes with the number of edges given: the request built and written,
// the answer parsed, the parsed answer read.
void BM_ElkBuildRequest_1000Nodes(benchmark::State& state) {
    const LayoutInput input = random_graph(1000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Building the JSON tree and writing it as text are measured together.
        benchmark::DoNotOptimize(util::dump_json_replacing(build_elk_graph(input, "layered", {})));
    }
}
// Without edges the nodes' share of the cost stands alone; 1500 edges add 999 of the tree and 501
// extra ones.
BENCHMARK(BM_ElkBuildRequest_1000Nodes)->ArgName("edges")->Arg(0)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_ElkParseAnswer_1000Nodes(benchmark::State& state) {
    const LayoutInput input = random_graph(1000, static_cast<int>(state.range(0)));
    const std::string answer = answer_for(input);
    // The arguments mean no callback, no exceptions and no comments allowed: malformed text would
    // give a discarded value instead of a throw.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(answer, nullptr, false, false));
    // The total is the size of one answer times the iterations, from which the library reports
    // bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(answer.size()) * state.iterations());
}
BENCHMARK(BM_ElkParseAnswer_1000Nodes)->ArgName("edges")->Arg(0)->Arg(1500)->Unit(benchmark::kMillisecond);

void BM_ElkReadAnswer_1000Nodes(benchmark::State& state) {
    const LayoutInput input = random_graph(1000, static_cast<int>(state.range(0)));
    // The answer is parsed once up front, so the loop measures just the walk over the finished
    // JSON tree.
    const auto parsed = nlohmann::json::parse(answer_for(input), nullptr, false, false);
    for (auto _ : state) benchmark::DoNotOptimize(read_elk_layout(parsed, static_cast<int>(input.edges.size())));
}
BENCHMARK(BM_ElkReadAnswer_1000Nodes)->ArgName("edges")->Arg(0)->Arg(1500)->Unit(benchmark::kMillisecond);

}  // namespace
