/*
 * Times read_mermaid_class_diagram on text generated once before the loop, and reports its line
 * count and throughput in bytes. The lines counter is higher than the requested statement count,
 * because a class with its body counts as one statement but takes five lines.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/classdiag/class_reader.hpp"

// The Mermaid class reader on generated diagrams of n statements: classes
// with bodies, relations of every arrow family with cardinalities and
// labels, members by colon, styles, notes and namespaces.
namespace {

std::string statements(std::int64_t count) {
    std::string out = "classDiagram\n  direction LR\n";
    std::int64_t made = 0;
    // A round counts as nine statements, so 1,000 needs 112 rounds (111 would give 999). With 13
    // lines a round and two at the top, that text has 1,458 lines.
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        const std::string next = std::to_string(c + 1);
        out += "  class Shape" + n + "~T~ {\n    <<interface>>\n    +area() double\n    -List~int~ points$\n  }\n";
        out += "  Shape" + n + " <|-- Square" + n + "\n";
        out += "  Square" + n + " \"1\" *-- \"many\" Side" + n + " : has\n";
        // Links this round to the class of the next one, which is not declared yet; after the last
        // round the name remains without a declaration.
        out += "  Side" + n + " ..> Shape" + next + "\n";
        out += "  Square" + n + " : +side int\n";
        out += "  Square" + n + " : +grow(factor) Square\n";
        out += "  style Side" + n + " fill:#f9f,stroke:#333\n";
        out += "  note for Square" + n + " \"square " + n + "\"\n";
        out += "  %% shape " + n + "\n";
        made += 9;
    }
    return out;
}

void BM_MermaidClassReader(benchmark::State& state) {
    const std::string text = statements(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(diagram::classdiag::read_mermaid_class_diagram(text));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_MermaidClassReader)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
