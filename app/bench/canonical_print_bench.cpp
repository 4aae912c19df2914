// Printing a flowchart view of 1,000 and of 10,000 statements with its
// as-printed check (re-read, adoption, dumps, second print), per dialect,
// against the writing alone.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/printing/canonical_print.hpp"
#include "app/reading/read_text.hpp"

namespace {

using diagram::text::Dialect;

// Each statement labels its own node and links to the next, so 1000 statements name 1001 nodes, n0
// to n1000, the last without a label. The source is Mermaid whichever dialect is printed later.
model::CanonicalDocument chain_document(int statements) {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < statements; ++i) {
        text += "    n" + std::to_string(i) + "[Step " + std::to_string(i) + "] --> n" + std::to_string(i + 1) + "\n";
    }
    // The fixed seed repeats the same random sequence in every run, so runs print comparable
    // documents.
    std::mt19937 random(42);
    app::ReadingOptions options;
    options.document_path = "bench.mmd";
    app::TextReading reading = app::read_and_adopt_text(text, "bench.mmd", options, random, {});
    // A reading without a document becomes an empty one, which the benchmarks notice by its lack
    // of views.
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

// Reads the second benchmark argument: 1 selects PlantUML, anything else Mermaid.
Dialect dialect_of(const benchmark::State& state) {
    return state.range(1) == 1 ? Dialect::plantuml : Dialect::mermaid;
}

void BM_PrintWithCheck(benchmark::State& state) {
    const model::CanonicalDocument document = chain_document(static_cast<int>(state.range(0)));
    if (document.views().empty()) {
        state.SkipWithError("the fixture does not read");
        return;
    }
    // A reference into the document, valid because the document is const and outlives the loop.
    const std::string& view = document.views().front().id;
    const Dialect dialect = dialect_of(state);
    app::PrintScope scope;
    // The extension follows the dialect being printed, not the Mermaid text the fixture was read
    // from.
    scope.document_path = dialect == Dialect::plantuml ? "bench.puml" : "bench.mmd";
    for (auto _ : state) {
        app::CanonicalPrint print = app::print_canonical_document(document, view, dialect, scope);
        benchmark::DoNotOptimize(print.written.text.data());
    }
}
// The product gives four runs, both sizes in both dialects; the first argument is range(0), the
// second range(1).
BENCHMARK(BM_PrintWithCheck)
    ->ArgNames({"statements", "plantuml"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Takes the same fixture and arguments as BM_PrintWithCheck, so rows with equal arguments can be
// set against each other.
void BM_WriteOnly(benchmark::State& state) {
    const model::CanonicalDocument document = chain_document(static_cast<int>(state.range(0)));
    if (document.views().empty()) {
        state.SkipWithError("the fixture does not read");
        return;
    }
    const std::string& view = document.views().front().id;
    const Dialect dialect = dialect_of(state);
    for (auto _ : state) {
        std::optional<diagram::text::TextWriteResult> written = app::write_view_text(document, view, dialect, {});
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_WriteOnly)
    ->ArgNames({"statements", "plantuml"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
