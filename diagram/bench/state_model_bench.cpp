#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/statediag/state_hierarchy.hpp"
#include "diagram/statediag/state_reader.hpp"

// Writing a state model back as Mermaid, and the containment questions a
// drag on the canvas asks once per laid-out node.
namespace {

namespace sd = diagram::statediag;

// About `statements` statements: composites of ten, with transitions,
// labels holding ";" and ":", descriptions, a note and class lines.
std::string state_text(int statements) {
    std::string out = "stateDiagram-v2\n";
    int written = 0;
    for (int c = 0; written < statements; ++c) {
        const std::string n = std::to_string(c);
        out += "state C" + n + " {\n";
        out += "  [*] --> S" + n + "_0\n";
        for (int k = 0; k < 5; ++k) {
            out += "  S" + n + "_" + std::to_string(k) + " --> S" + n + "_" + std::to_string(k + 1) +
                   " : go#59; on#58;\n";
        }
        out += "  S" + n + "_0 : first\n";
        out += "  note right of S" + n + "_1 : remark\n";
        out += "}\n";
        out += "class S" + n + "_2 hot\n";
        written += 11;
    }
    out += "classDef hot fill:#f00\n";
    return out;
}

void BM_WriteMermaidStateText(benchmark::State& state) {
    const std::string text = state_text(static_cast<int>(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::statediag::parse_state_diagram(text, 0, "");
    for (auto _ : state) {
        const diagram::text::TextDocument document = sd::build_mermaid_state_text(model, {});
        benchmark::DoNotOptimize(document.notes.size());
    }
    state.counters["statements"] = static_cast<double>(model.statement_lines.size());
}
BENCHMARK(BM_WriteMermaidStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 500 states in 50 composites, nested five deep in runs; a drag moves ten.
sd::StateDiagramModel dragged_model(std::vector<std::string>& nodes) {
    sd::StateDiagramModel model;
    auto named = [](char letter, int n) { return std::string(1, letter).append(std::to_string(n)); };
    for (int c = 0; c < 50; ++c) {
        sd::CompositeInfo composite;
        composite.id = named('C', c);
        composite.parent = c % 5 == 0 ? std::string("root") : named('C', c - 1);
        for (int k = 0; k < 10; ++k) composite.members.push_back(named('S', c * 10 + k));
        if (c % 5 != 4) composite.members.push_back(named('C', c + 1));
        nodes.push_back(composite.id);
        model.composites.push_back(std::move(composite));
    }
    for (int s = 0; s < 500; ++s) nodes.push_back(named('S', s));
    return model;
}

const sd::StateIdSet kMoved{"S7", "S48", "S123", "S201", "S250", "S333", "S404", "S455", "S480", "S499"};

// As the canvas asks: once per node, through the free function.
void BM_DragAsksEachNode(benchmark::State& state) {
    std::vector<std::string> nodes;
    const sd::StateDiagramModel model = dragged_model(nodes);
    for (auto _ : state) {
        int shifted = 0;
        for (const std::string& node : nodes) shifted += sd::has_descendant_in(node, model, kMoved) ? 1 : 0;
        benchmark::DoNotOptimize(shifted);
    }
}
BENCHMARK(BM_DragAsksEachNode)->Unit(benchmark::kMillisecond);

// One hierarchy per drag frame, asked for every node.
void BM_DragAsksOneHierarchy(benchmark::State& state) {
    std::vector<std::string> nodes;
    const sd::StateDiagramModel model = dragged_model(nodes);
    for (auto _ : state) {
        const sd::StateHierarchy hierarchy(model);
        int shifted = 0;
        for (const std::string& node : nodes) shifted += hierarchy.has_descendant_in(node, kMoved) ? 1 : 0;
        benchmark::DoNotOptimize(shifted);
    }
}
BENCHMARK(BM_DragAsksOneHierarchy)->Unit(benchmark::kMillisecond);

}  // namespace
