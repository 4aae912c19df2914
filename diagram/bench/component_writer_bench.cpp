/*
 * Measures writing a component graph back to PlantUML, including the rendering and the comments.
 * The text is generated, read and its comments placed once; the loop then repeats
 * write_component_text and render_document_text on that fixed input. The time targets below are
 * not checked by the code, which only reports the figures.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "diagram/plantuml/component_reader.hpp"
#include "diagram/plantuml/component_writer.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read PlantUML component text back, with its comments: packages,
// declarations, links with end labels, notes and comments, about
// `statements` statements. 1,000 should take at most 5 ms; 10,000 at most
// twelve times that.
namespace {

namespace text = diagram::text;

std::string component_text(int statements) {
    std::string out = "@startuml\n'!korx_diagram component\n";
    // Joins the pieces into one line. The views may point at temporaries such as std::to_string(k
    // - 1), because those live until the call has returned.
    auto line = [&out](std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) out.append(piece);
        out.push_back('\n');
    };
    int written = 0;
    // 1,000 statements give 67 packages, since 66 * 15 is 990, and so 402 components.
    for (int p = 0; written < statements; ++p) {
        const std::string pkg = "P" + std::to_string(p);
        line({"' package ", pkg});
        line({"package ", pkg, " {"});
        for (int k = 0; k < 6; ++k) {
            const std::string a = pkg + "_" + std::to_string(k);
            line({"  component \"", a, " box\" as ", a});
            // Links each box to the previous one in its package, five links for six boxes, so both
            // ends are already declared.
            if (k > 0) line({"  ", pkg, "_", std::to_string(k - 1), " \"1\" --> \"many\" ", a, " : uses"});
        }
        line({"}"});
        line({"note right of ", pkg, "_0 : about ", pkg});
        // Joins the last box of the previous package to the first of this one, which ties the
        // packages into one chain.
        if (p > 0) line({"P", std::to_string(p - 1), "_5 ..> ", pkg, "_0"});
        // A fixed estimate: the first package writes 15 lines, the later ones 16 with the link
        // back.
        written += 15;
    }
    line({"@enduml"});
    return out;
}

void BM_WritePlantumlComponentText(benchmark::State& state) {
    const std::string source = component_text(int(state.range(0)));
    const diagram::parser::ParseResult read = diagram::parser::plantuml::read_component_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = read.trivia_lines;
    // Points into read, which must therefore outlive kept.
    kept.spans = &read.statement_keys.spans;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written = text::render_document_text(
            diagram::plantuml::write_component_text(read.graph, nullptr, 0, trivia, nullptr, 0), profile, trivia);
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(read.statement_keys.spans.size());
    state.counters["bytes"] = double(size);
}

}  // namespace

BENCHMARK(BM_WritePlantumlComponentText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
