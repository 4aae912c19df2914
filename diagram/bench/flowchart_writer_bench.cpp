/*
 * Measures the cost of turning one large flowchart into Mermaid text, split into two stages. One
 * benchmark times write_flowchart_text alone, one times it together with render_document_text, and
 * one renders a document written before the loop, so a slowdown can be placed in either stage. All
 * three read the same fixture.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/mermaid/flowchart_writer.hpp"
#include "diagram/text/dialect.hpp"
#include "tests/mermaid/large_flowchart.hpp"

namespace {

using namespace diagram::mermaid;
namespace text = diagram::text;

using Fixture = fixtures::PrintedFlowchart;

// The function-local static builds the chart on the first call only. Each benchmark calls this
// before its loop, so that cost stays out of the timings.
const Fixture& fixture() {
    static const Fixture f = fixtures::large_flowchart();
    return f;
}

void BM_FlowchartStatements(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(write_flowchart_text(f.doc, f.trivia));
}
BENCHMARK(BM_FlowchartStatements)->Unit(benchmark::kMillisecond);

void BM_FlowchartPrint(benchmark::State& state) {
    const Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        text::TextDocument written = write_flowchart_text(f.doc, f.trivia);
        text::TextWriteResult out =
            text::render_document_text(written, text::dialect_profile(text::Dialect::mermaid), f.trivia);
        // Overwritten on each pass, so the counter reports the size from the last one.
        bytes = out.text.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlowchartPrint)->Unit(benchmark::kMillisecond);

// Rendering alone, of statements written once.
void BM_FlowchartRender(benchmark::State& state) {
    const Fixture& f = fixture();
    const text::TextDocument written = write_flowchart_text(f.doc, f.trivia);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            text::render_document_text(written, text::dialect_profile(text::Dialect::mermaid), f.trivia));
}
BENCHMARK(BM_FlowchartRender)->Unit(benchmark::kMillisecond);

}  // namespace
