/*
 * Measures writing a C4 model back to Mermaid, once with the rendering into text and once up to
 * the finished TextDocument. Both benchmarks generate a source and read it into a model before the
 * loop, so neither generation nor reading is timed. Comparing the two at the same size gives the
 * share of render_document_text.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/c4/c4_mermaid_writer.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read Mermaid C4 text back as Mermaid C4: about `statements`
// statements, half elements (every tenth a boundary holding the next nine)
// and half relations, some with styles. 1,000, 4,000 (2,000 elements and
// 2,000 relations) and 10,000 show whether the plan and the writer grow with
// the text alone.
namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;

// For 1,000 statements this yields 500 elements, of which 50 are boundaries and 450 containers,
// and 500 relations. The element count is used as a divisor, so statements must be at least 2.
std::string c4_text(int statements) {
    std::string out = "C4Container\n";
    const int elements = statements / 2;
    std::string boundary;
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        if (i % 10 == 0) {
            // Boundaries do not nest: the open one is closed before the next begins, and the check
            // after the loop closes the last.
            if (!boundary.empty()) out += "}\n";
            boundary = "b" + n;
            out += "System_Boundary(" + boundary + ", \"Group " + n + "\") {\n";
            continue;
        }
        out += "Container(e" + n + ", \"Element " + n + "\", \"Go\", \"Serves " + n + "\")\n";
    }
    if (!boundary.empty()) out += "}\n";
    int relations = 0;
    for (int i = 1; relations < statements - elements; ++i) {
        // Multiples of ten name boundaries, not containers, so they are passed over as sources
        // without counting towards relations.
        if (i % 10 == 0) continue;
        const int to = (i * 7 + 3) % elements;
        // A target that falls on a boundary number moves to the container after it: i = 1 gives 1
        // * 7 + 3 = 10, so the relation ends at e11.
        const std::string target = "e" + std::to_string(to % 10 == 0 ? to + 1 : to);
        out += "Rel(e" + std::to_string(i % elements == 0 ? 1 : i % elements) + ", " + target + ", \"Calls\", \"HTTPS\")\n";
        ++relations;
    }
    // The steps 1, 51, 101 never hit a multiple of ten, so each style names a container. These
    // lines come on top of the requested count: ten more for 500 elements.
    for (int i = 1; i < elements; i += 50) out += "UpdateElementStyle(e" + std::to_string(i) + ", $bgColor=\"#fff\")\n";
    return out;
}

void BM_WriteMermaidC4Text(benchmark::State& state) {
    const std::string source = c4_text(int(state.range(0)));
    const c4::MermaidC4ParseResult reading = c4::read_mermaid_c4(diagram::DiagramType::C4Container, source, 0, "");
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written =
            text::render_document_text(c4::write_c4_mermaid_text(reading.model, c4::c4_view::container), profile, {});
        // Kept outside the loop because written is gone after each pass; the bytes counter reports
        // the last value.
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(reading.statements.size());
    state.counters["elements"] = double(reading.model.elements.size() + reading.model.boundaries.size());
    state.counters["relations"] = double(reading.model.relationships.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, without the rendering into text.
void BM_BuildMermaidC4Text(benchmark::State& state) {
    const std::string source = c4_text(int(state.range(0)));
    const c4::MermaidC4ParseResult reading = c4::read_mermaid_c4(diagram::DiagramType::C4Container, source, 0, "");
    for (auto _ : state) {
        // The document is built and destroyed within the pass, so freeing it is part of the
        // measured time.
        text::TextDocument document = c4::write_c4_mermaid_text(reading.model, c4::c4_view::container);
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WriteMermaidC4Text)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMermaidC4Text)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
