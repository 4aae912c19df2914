/*
 * Times three nested parts of writing a state model as Mermaid: the plan alone, the whole
 * document, and the document rendered to a string with its comments. Each benchmark generates a
 * text and parses it once before its loop, so reading is not timed. The comments are placed before
 * the loop too, and only the full write passes them on.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

// Writing a read state text back as Mermaid, with its comments: composites
// with two regions, transitions, notes among them and comments, about
// `statements` statements. 1,000 and 10,000 show whether the plan and the
// writer grow with the text alone.
namespace {

namespace sd = diagram::statediag;
namespace text = diagram::text;

std::string member(const std::string& composite, int k) {
    std::string out = composite;
    out.push_back('_');
    out.append(std::to_string(k));
    return out;
}

std::string state_text(int statements) {
    std::string out = "stateDiagram-v2\n";
    // Joins the pieces and ends the line. The views are read during the call, so temporaries such
    // as the result of std::to_string may be passed.
    auto line = [&out](std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) out.append(piece);
        out.push_back('\n');
    };
    int written = 0;
    for (int c = 0; written < statements; ++c) {
        std::string name = "C";
        name += std::to_string(c);
        line({"%% block ", name});
        line({"state ", name, " {"});
        line({"  [*] --> ", name, "_0"});
        for (int k = 0; k < 8; ++k) {
            const std::string a = member(name, k);
            const std::string b = member(name, k + 1);
            line({"  ", a, " --> ", b, " : go"});
            // Notes follow steps 1, 4 and 7, so they stand among the transitions and not after
            // them.
            if (k % 3 == 1) line({"  note right of ", a, " : about ", a});
        }
        line({"  --"});
        line({"  [*] --> ", name, "_r"});
        line({"}"});
        // Links each composite to the one before; the first has none.
        if (c > 0) line({"C", std::to_string(c - 1), " --> ", name});
        // The lines of one composite: three to open, eight transitions, three notes, three for the
        // second region and the brace, and the link. 1,000 statements thus take 56 composites.
        written += 18;
    }
    return out;
}

void BM_WriteMermaidStateText(benchmark::State& state) {
    const std::string source = state_text(int(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::statediag::parse_state_diagram(source, 0, "");
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = model.comments;
    // A pointer into the model, which must stay alive and in place until place_trivia has run.
    kept.spans = &model.statement_lines;
    const text::Trivia trivia = text::place_trivia(kept);
    const text::DialectProfile& profile = text::dialect_profile(text::Dialect::mermaid);
    // Kept outside the loop so that the size of the last write can be reported afterwards.
    std::size_t size = 0;
    for (auto _ : state) {
        const text::TextWriteResult written = text::render_document_text(sd::build_mermaid_state_text(model, trivia),
                                                                         profile, trivia);
        size = written.text.size();
        benchmark::DoNotOptimize(size);
    }
    // The number of statements the reader recorded, which need not equal the size asked for.
    state.counters["statements"] = double(model.statement_lines.size());
    state.counters["bytes"] = double(size);
}

// The plan alone, the part both state writers share.
void BM_PlanStateText(benchmark::State& state) {
    const std::string source = state_text(int(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::statediag::parse_state_diagram(source, 0, "");
    for (auto _ : state) {
        sd::StateTextPlan plan = sd::make_state_text_plan(
            model, [](const sd::StateInfo&) { return false; }, {}, sd::kMermaidPlanOptions, {});
        benchmark::DoNotOptimize(plan.body.steps.data());
    }
}

void BM_BuildMermaidStateText(benchmark::State& state) {
    const std::string source = state_text(int(state.range(0)));
    const sd::StateDiagramModel model = diagram::parser::statediag::parse_state_diagram(source, 0, "");
    for (auto _ : state) {
        // Empty trivia leaves the comments out, so the gap to the full write covers both comments
        // and rendering.
        text::TextDocument document = sd::build_mermaid_state_text(model, {});
        benchmark::DoNotOptimize(document.parts.data());
    }
}

}  // namespace

BENCHMARK(BM_WriteMermaidStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMermaidStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
