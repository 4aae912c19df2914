/*
 * Measures writing a class model back to Mermaid, once complete with comments and rendering, and
 * once only up to the TextDocument. The source is generated and read before the loop; the full
 * benchmark also places the comments there, so that work is not timed either.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_writer.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read class text back as Mermaid, with its comments: classes
// with members in blocks, relations with labels, notes, styles and clicks,
// about `statements` statements. 1,000 and 10,000 show whether the plan and
// the writer grow with the text alone.
namespace {

namespace cd = diagram::classdiag;
namespace text = diagram::text;

std::string class_text(int statements) {
    std::string out = "classDiagram\n";
    int written = 0;
    // The limit is tested only between classes, so a text may run over by a few statements: 1,000
    // ends after 218 classes with 1,003 counted.
    for (int c = 0; written < statements; ++c) {
        const std::string name = "C" + std::to_string(c);
        out += "    %% class " + name + "\n";
        out += "    class " + name + " {\n        +int size\n        +grow(int by) bool\n    }\n";
        written += 3;
        // The first class has no predecessor; from then on each extends the one before, which
        // makes a single inheritance chain through the whole text.
        if (c > 0) {
            out += "    C" + std::to_string(c - 1) + " <|-- " + name + " : extends\n";
            ++written;
        }
        // Starts with class 0, so one class in five carries a note, a style class and a link.
        if (c % 5 == 0) {
            out += "    note for " + name + " \"about " + name + "\"\n";
            out += "    cssClass \"" + name + "\" hot\n";
            out += "    click " + name + " href \"docs.html\"\n";
            written += 3;
        }
    }
    return out;
}

void BM_WriteMermaidClassText(benchmark::State& state) {
    const std::string source = class_text(int(state.range(0)));
    const cd::ClassDiagramReading reading = cd::read_mermaid_class_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.comment_lines;
    // A pointer into reading, not a copy, so reading has to stay alive while kept is used.
    kept.spans = &reading.statements;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written =
            text::render_document_text(cd::write_mermaid_class_text(reading.model, trivia), profile, trivia);
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(reading.statements.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, without the rendering into text.
void BM_BuildMermaidClassText(benchmark::State& state) {
    const std::string source = class_text(int(state.range(0)));
    const cd::ClassDiagramReading reading = cd::read_mermaid_class_diagram(source);
    for (auto _ : state) {
        // The empty second argument leaves the comments out. The gap between the two benchmarks
        // therefore contains the handling of comments as well as the rendering.
        text::TextDocument document = cd::write_mermaid_class_text(reading.model, {});
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WriteMermaidClassText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMermaidClassText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
