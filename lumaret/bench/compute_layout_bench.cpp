// The layered layout through its door, on the generated graphs of the
// pinned layout dumps (about 1.5 edges per node, random edges that close
// cycles, and, when asked, a third of the nodes in clusters nested three
// deep), and Graphviz's dot on the same graphs where it is installed.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lumaret/layout/entry/layered_entry.hpp"
#include "tests/layout/entry/generated_layouts.hpp"

extern char** environ;

namespace {

using namespace lumaret::layout;
namespace generated = lumaret::layout::testing;

void BM_ComputeLayout(benchmark::State& state) {
    const LayeredInput input = generated::benchmarkInput(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        LayeredOutput output = computeLayout(input);
        benchmark::DoNotOptimize(output);
    }
}
// Second argument: 1 with the nested clusters, 0 without.
BENCHMARK(BM_ComputeLayout)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same graphs with room kept for the orthogonal edge router: wider
// nodes, straightened lanes, edge ends and track-sized rank gaps.
void BM_ComputeLayoutWithRouterReserve(benchmark::State& state) {
    LayeredInput input = generated::benchmarkInput(static_cast<int>(state.range(0)), state.range(1) != 0);
    input.options.routerReserve = RouterTrackReserve{10, 8, 10, 4, 8};
    for (auto _ : state) {
        LayeredOutput output = computeLayout(input);
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(BM_ComputeLayoutWithRouterReserve)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The input as a dot graph: fixed-size boxes in points, the same separations,
// and each group a cluster inside its parent's.
std::string dotText(const LayeredInput& input) {
    const auto inches = [](float points) { return std::to_string(points / 72.0f); };
    std::string out = "digraph g {\nnodesep=" + inches(input.nodesep) + ";\nranksep=" + inches(input.ranksep) +
                      ";\nnode [shape=box, fixedsize=true, label=\"\"];\n";
    for (const InputNode& node : input.nodes) {
        out += node.id + " [width=" + inches(node.width) + ", height=" + inches(node.height) + "];\n";
    }
    std::map<std::string, std::vector<const InputGroup*>> childGroups;
    for (const InputGroup& group : input.groups) childGroups[group.parent.value_or("")].push_back(&group);
    const auto writeGroups = [&](const auto& self, const std::string& parent) -> void {
        for (const InputGroup* group : childGroups[parent]) {
            out += "subgraph cluster_" + group->id + " {\n";
            for (const std::string& member : group->members) out += member + ";\n";
            self(self, group->id);
            out += "}\n";
        }
    };
    writeGroups(writeGroups, "");
    for (const InputEdge& edge : input.edges) out += edge.source + " -> " + edge.target + ";\n";
    return out + "}\n";
}

// Wall time of `dot -Tjson` on the same graph, the process start included.
void BM_DotJson(benchmark::State& state) {
    const LayeredInput input = generated::benchmarkInput(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("lumaret_bench_" + std::to_string(getpid()) + ".dot");
    std::ofstream(path) << dotText(input);
    std::string file = path.string();
    std::string dot = "dot", format = "-Tjson", outFlag = "-o", sink = "/dev/null";
    char* argv[] = {dot.data(), format.data(), outFlag.data(), sink.data(), file.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("dot is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("dot failed");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_DotJson)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
