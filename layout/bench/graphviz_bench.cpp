/*
 * Splits the cost of a Graphviz layout into its parts. One benchmark times the whole engine; the
 * others time the in-process runner, the dot program as a child process, the writing of DOT text,
 * the reading of the JSON answer, and a bare scan of that JSON. They share one generator, so equal
 * sizes mean equal graphs and the parts can be compared with the whole.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "layout/engines/graphviz_engine.hpp"
#include "layout/graphviz/dot_text.hpp"
#include "layout/graphviz/graphviz_json.hpp"
#include "util/json_scanner.hpp"

// Declared here because POSIX leaves this declaration to the program; it passes the current
// environment on to the child process.
extern char** environ;

namespace {

using namespace layout;

std::string numbered(char prefix, int i) {
    std::string id(1, prefix);
    id += std::to_string(i);
    return id;
}

// n nodes and 1.5 n edges drawn at random, with four groups of a tenth of
// the nodes each, whose edges cross their borders.
LayoutInput generated_graph(int n) {
    // The output of this generator is laid down by the C++ standard, and plain remainders are used
    // instead of library distributions, so the same graph arises on each platform.
    std::mt19937 random(7);
    LayoutInput in;
    for (int i = 0; i < n; ++i) {
        LayoutNode node;
        node.id = numbered('n', i);
        node.size = {60.0f + static_cast<float>(random() % 60), 30.0f + static_cast<float>(random() % 20)};
        in.nodes.push_back(node);
    }
    for (int i = 0; i < n * 3 / 2; ++i) {
        LayoutEdge edge;
        const int a = static_cast<int>(random() % static_cast<unsigned>(n));
        int b = static_cast<int>(random() % static_cast<unsigned>(n));
        // A self-loop is turned into an edge to the next node, wrapping at the end: with 100
        // nodes, 99 goes to 0. This needs at least two nodes.
        if (b == a) b = (a + 1) % n;
        // Edges run from the lower to the higher number, so the graph has no cycles, though a pair
        // may be joined twice.
        edge.source = numbered('n', std::min(a, b));
        edge.target = numbered('n', std::max(a, b));
        if (i % 5 == 0) edge.label_size = {40.0f, 14.0f};
        in.edges.push_back(edge);
    }
    for (int g = 0; g < 4; ++g) {
        LayoutGroup group;
        group.id = numbered('g', g);
        // The groups take consecutive, disjoint ranges: with 100 nodes, group 1 holds 10 to 19,
        // and nodes 40 to 99 stay outside all groups.
        for (int i = g * n / 10; i < (g + 1) * n / 10; ++i) group.members.push_back(numbered('n', i));
        in.groups.push_back(group);
    }
    return in;
}

void BM_GraphvizEngineInProcess(benchmark::State& state) {
    const LayoutInput in = generated_graph(static_cast<int>(state.range(0)));
    const GraphvizEngine engine;
    for (auto _ : state) {
        LayoutOutput out = engine.layout(in, {});
        if (out.status != LayoutStatus::complete) state.SkipWithError("layout failed");
        benchmark::DoNotOptimize(out.nodes);
    }
}
BENCHMARK(BM_GraphvizEngineInProcess)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The runner alone on the engine's DOT text: Graphviz's share of the engine.
void BM_NativeRunnerOnDotText(benchmark::State& state) {
    // The text is written once before the loop, so just the run itself is measured.
    const std::string dot = build_layout_dot(generated_graph(static_cast<int>(state.range(0))), {});
    NativeGraphvizRunner runner;
    for (auto _ : state) {
        GraphvizRunResult run = runner.run(dot, GraphvizProgram::dot);
        if (run.status != 200) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(run.body);
    }
}
BENCHMARK(BM_NativeRunnerOnDotText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same DOT text through the dot program, as a whole process: dot -Tjson.
void BM_DotProgramOnDotText(benchmark::State& state) {
    const std::string dot = build_layout_dot(generated_graph(static_cast<int>(state.range(0))), {});
    // A writable array is needed because mkstemp replaces the X characters in place with the name
    // it chose.
    char path[] = "/tmp/korvane-graphviz-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    // A short write marks the benchmark as failed but goes on from here, so the file is still
    // closed and removed.
    if (write(fd, dot.data(), dot.size()) != static_cast<ssize_t>(dot.size())) state.SkipWithError("short write");
    close(fd);
    // The argument vector takes pointers to non-const characters, so the words are held in arrays;
    // the null pointer marks its end.
    char program[] = "dot";
    char format[] = "-Tjson";
    char* argv[] = {program, format, path, nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output is discarded, so its JSON is still produced but not read
        // back here.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "dot", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The order of the tests matters: there is a child to wait for only if the spawn worked,
        // and its status can be read only once waitpid has returned it. Waiting inside the loop
        // also makes the time cover the whole life of the process.
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("dot did not run (install the graphviz package)");
            // Leaving the loop instead of returning lets the temporary file be removed below.
            break;
        }
    }
    unlink(path);
}
BENCHMARK(BM_DotProgramOnDotText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Our side of a run alone: writing the DOT text and reading the JSON back.
void BM_DotWritingAndJsonReading(benchmark::State& state) {
    const LayoutInput in = generated_graph(static_cast<int>(state.range(0)));
    NativeGraphvizRunner runner;
    // One untimed run supplies the JSON for the reading half, taken from the same graph that the
    // loop writes out.
    const GraphvizRunResult run = runner.run(build_layout_dot(in, {}), GraphvizProgram::dot);
    if (run.status != 200) {
        state.SkipWithError("run failed");
        return;
    }
    for (auto _ : state) {
        std::string dot = build_layout_dot(in, {});
        GraphvizLayout read = read_graphviz_json(run.body);
        benchmark::DoNotOptimize(dot);
        benchmark::DoNotOptimize(read.nodes);
    }
    // The size of the answer is reported so that the reading time can be related to it.
    state.counters["json_bytes"] = static_cast<double>(run.body.size());
}
BENCHMARK(BM_DotWritingAndJsonReading)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DotWritingAlone(benchmark::State& state) {
    const LayoutInput in = generated_graph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string dot = build_layout_dot(in, {});
        benchmark::DoNotOptimize(dot);
    }
}
// At 1000 nodes this and the next benchmark give the two halves of the combined one above.
BENCHMARK(BM_DotWritingAlone)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_JsonReadingAlone(benchmark::State& state) {
    NativeGraphvizRunner runner;
    // Generating, writing and running happen once before the clock starts; the loop then reads the
    // same text over and over.
    const GraphvizRunResult run =
        runner.run(build_layout_dot(generated_graph(static_cast<int>(state.range(0))), {}), GraphvizProgram::dot);
    for (auto _ : state) {
        GraphvizLayout read = read_graphviz_json(run.body);
        benchmark::DoNotOptimize(read.nodes);
    }
}
BENCHMARK(BM_JsonReadingAlone)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor under reading: the JSON text only checked, nothing kept.
void BM_JsonScanningAlone(benchmark::State& state) {
    NativeGraphvizRunner runner;
    const GraphvizRunResult run =
        runner.run(build_layout_dot(generated_graph(static_cast<int>(state.range(0))), {}), GraphvizProgram::dot);
    for (auto _ : state) {
        // A new scanner is made for each pass, so each one starts at the beginning of the text.
        util::JsonScanner in(run.body);
        if (!in.skip() || !in.finish()) state.SkipWithError("not JSON");
    }
    // Counting the bytes lets the library report the scan as a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(run.body.size()) * state.iterations());
}
BENCHMARK(BM_JsonScanningAlone)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
