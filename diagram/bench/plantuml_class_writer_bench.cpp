/*
 * Times the way back from a parsed class model to PlantUML text. The source is generated and
 * parsed before the timing loop starts, so the parser's cost stays out of the result. One
 * benchmark runs the writer and then the text layout with the comments put in place, the other
 * stops at the document that the writer builds. The gap between the two is the cost of layout and
 * comments.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "diagram/classdiag/plantuml_class_writer.hpp"
#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read PlantUML class text back, with its comments: packages with
// classes and members, relations with notes on them, attached and floating
// notes, about `statements` statements. 1,000 should take at most 5 ms;
// 10,000 at most twelve times that.
namespace {

namespace cd = diagram::classdiag;
namespace text = diagram::text;
namespace pu = diagram::parser::plantuml;

// A round appends 14 lines and whole rounds are written until the count is reached, so the text
// can run a little over: for 1,000 it takes 72 rounds, which bring made to 1,009.
std::string class_text(std::int64_t count) {
    std::string out = "@startuml\n'!korx_diagram class\nleft to right direction\n";
    std::int64_t made = 1;
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "' module " + n + "\n";
        out += "package mod" + n + " {\n";
        out += "  class Shape" + n + " {\n    +area() : double\n    -name : String\n  }\n";
        out += "  abstract class Base" + n + "\n";
        out += "}\n";
        out += "mod" + n + ".Base" + n + " <|-- mod" + n + ".Shape" + n + "\n";
        out += "mod" + n + ".Shape" + n + " \"1\" *-- \"many\" Side" + n + " : has\n";
        // PlantUML ties this note to the link written last, so it must directly follow the "has"
        // relation.
        out += "note on link : sides\n";
        out += "note right of Side" + n + " : edge\n";
        out += "note \"free " + n + "\" as F" + n + "\n";
        out += "F" + n + " .. Side" + n + "\n";
        made += 14;
    }
    out += "@enduml\n";
    return out;
}

void BM_WritePlantumlClassText(benchmark::State& state) {
    const std::string source = class_text(state.range(0));
    const pu::ClassParseResult reading = pu::parse_class_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.trivia;
    // A pointer into reading, which therefore has to stay alive and unchanged until place_trivia
    // has run.
    kept.spans = &reading.statements;
    kept.claimed_lines = reading.line_claims;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written =
            text::render_document_text(cd::write_plantuml_class_text(reading.model, trivia), profile, trivia);
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(reading.statements.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, before they are laid out as text.
void BM_BuildPlantumlClassText(benchmark::State& state) {
    const pu::ClassParseResult reading = pu::parse_class_diagram(class_text(state.range(0)));
    for (auto _ : state) {
        // The empty trivia leaves the source comments out, so what is timed is the model's own
        // statements.
        text::TextDocument document = cd::write_plantuml_class_text(reading.model, {});
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WritePlantumlClassText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPlantumlClassText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
