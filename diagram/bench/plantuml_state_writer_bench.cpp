/*
 * Times turning a parsed state diagram back into PlantUML text. Generating, parsing and placing
 * the comments happen once, ahead of the timing loop. The first benchmark covers the writer and
 * the text layout, the second the writer alone and without comments, so a slowdown can be traced
 * to one stage or the other.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/plantuml_state_writer.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read PlantUML state text back, with its comments: composites
// with two regions, transitions, declarations, notes and comments, about
// `statements` statements. 1,000 should take at most 5 ms; 10,000 shows
// whether the writer grows with the text alone.
namespace {

namespace sd = diagram::statediag;
namespace text = diagram::text;

// Builds the name of a state inside a composite: "C3" and 2 give "C3_2".
std::string member(const std::string& composite, int k) {
    std::string out = composite;
    out.push_back('_');
    out.append(std::to_string(k));
    return out;
}

std::string state_text(int statements) {
    std::string out = "@startuml\n'!korx_diagram state\n";
    // The views may point into temporaries such as the result of std::to_string, because those
    // live until the call ends and the pieces are copied into out before that.
    auto line = [&out](std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) out.append(piece);
        out.push_back('\n');
    };
    int written = 0;
    for (int c = 0; written < statements; ++c) {
        std::string name = "C";
        name += std::to_string(c);
        line({"' block ", name});
        line({"state ", name, " {"});
        line({"  [*] --> ", name, "_0"});
        // Eight links chain nine states, _0 to _8. The colour declarations come at k = 1 and k =
        // 5.
        for (int k = 0; k < 8; ++k) {
            const std::string a = member(name, k);
            const std::string b = member(name, k + 1);
            line({"  ", a, " -right-> ", b, " : go"});
            if (k % 4 == 1) line({"  state ", a, " #FFFF00"});
        }
        line({"  --"});
        line({"  [*] --> ", name, "_r"});
        line({"}"});
        line({"note right of ", name, " : about ", name});
        // The first block has no predecessor to link from, so it is one line shorter than the 18
        // counted for it.
        if (c > 0) line({"C", std::to_string(c - 1), " --> ", name});
        // For 1,000 statements this gives 56 blocks, as 55 would reach only 990.
        written += 18;
    }
    line({"@enduml"});
    return out;
}

void BM_WritePlantumlStateText(benchmark::State& state) {
    const std::string source = state_text(int(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::plantuml::state_grammar::parse_state_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = model.comments;
    // Points into the model, so the model must outlive the place_trivia call.
    kept.spans = &model.statement_lines;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::plantuml);
    // Declared outside the loop so that the size of the last text written can be reported as a
    // counter.
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written =
            text::render_document_text(sd::build_plantuml_state_text(model, trivia), profile, trivia);
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["statements"] = double(model.statement_lines.size());
    state.counters["bytes"] = double(size);
}

// The statements alone, before they are laid out as text.
void BM_BuildPlantumlStateText(benchmark::State& state) {
    const std::string source = state_text(int(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::plantuml::state_grammar::parse_state_diagram(source);
    for (auto _ : state) {
        // With empty trivia the writer has no comments to place.
        text::TextDocument document = sd::build_plantuml_state_text(model, {});
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WritePlantumlStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPlantumlStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
