/*
 * Times the adoption of an already read flowchart into a document, apart from reading its text and
 * importing its graph. The setup builds the text, reads it and imports the graph into the first
 * view of a new document. The loop then gives adopt_reading a fresh copy of that document and of
 * the reader's diagnostics on each pass. The adoption input is filled once and shared by the
 * passes; it points into the parse result, which therefore has to outlive the loop.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/reading/text_reading.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "model/bridge/flow_import.hpp"

namespace {

// 1,000 node statements and 1,000 edges, a comment before every tenth
// statement and a blank line after every fiftieth.
std::string commented_flowchart(int statements) {
    std::string text = "flowchart TD\n";
    const int nodes = statements / 2;
    for (int i = 0; i < statements; ++i) {
        if (i % 10 == 0) text += "  %% statement " + std::to_string(i) + "\n";
        if (i < nodes) {
            text += "  n" + std::to_string(i) + "[Node " + std::to_string(i) + "]\n";
        } else {
            // The second half of the statements are edges, numbered again from 0, and the modulo
            // closes the ring: with 2000 statements the last edge runs from n999 to n0.
            const int j = i - nodes;
            text += "  n" + std::to_string(j) + " --> n" + std::to_string((j + 1) % nodes) + "\n";
        }
        if (i % 50 == 49) text += "\n";
    }
    return text;
}

// The adoption steps alone: link ordinals, placements, kept lines settled
// against the writer, the diagram name, unread lines and drill-downs.
void BM_AdoptReadingIntoView(benchmark::State& state) {
    const std::string text = commented_flowchart(static_cast<int>(state.range(0)));
    namespace flow = diagram::parser::flowchart;
    flow::FlowchartParseResult parsed = flow::read_flowchart(text, 0, "");
    const app::ReadingOptions options{0, "Bench", "bench.mmd", {}};
    std::mt19937 random(1);
    model::CanonicalDocument document = app::new_reading_document(options, random);
    const std::string view_id = document.views().front().id;
    const app::model_bridge::DiagramImportSummary summary =
        app::model_bridge::diagram_to_model(parsed.graph, document, view_id, 0, random, &parsed.extras, {}, {});

    app::AdoptionInput input;
    input.statement_keys = &parsed.statement_keys;
    input.trivia_lines = parsed.trivia_lines;
    input.relationship_ids = summary.relationship_id_by_edge;
    input.diagram_kind = diagram::DiagramType::Flowchart;
    input.document_path = "bench.mmd";
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass has to start from the imported but not yet adopted document, and the copying
        // stays off the clock.
        model::CanonicalDocument copy = document;
        std::vector<diagram::parser::ParseError> diagnostics = parsed.diagnostics;
        state.ResumeTiming();
        app::adopt_reading(copy, input, text, diagnostics);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_AdoptReadingIntoView)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
