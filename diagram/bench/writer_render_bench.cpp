// Writing a 5,000-statement Mermaid body with kept comments and blank lines:
// placing the kept lines of a reading, rendering the document, and both.

#include "diagram/text/body_plan.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::text;

constexpr int kStatements = 5000;

struct Reading {
    std::string text;
    std::vector<StatementSpan> spans;
    std::vector<TriviaLine> kept;
    TextDocument document;
};

// Every 50 statements open a subgraph; every third statement has a comment
// before it, every seventh a blank line, every eleventh a comment after it.
Reading make_reading() {
    Reading r;
    // add_line returns the 1-based number of the line it wrote. Spans and kept lines rely on that
    // number, so text must not be appended in another way.
    std::int32_t line = 0;
    auto add_line = [&](std::string_view text) {
        r.text.append(text);
        r.text.push_back('\n');
        return ++line;
    };
    add_line("graph");
    r.spans.push_back({1, 1, "@header", "@header", "", false});
    r.document.parts[document_part::header].push_back(Statement(0, "@header", "graph"));
    auto& body = r.document.parts[document_part::body];
    std::string group;
    // Points at the newest group in body. A push_back may move the vector's elements, so the
    // pointer is taken again after each one; i = 0 opens G0, so it is set before its first use.
    Statement* open = nullptr;
    for (int i = 0; i < kStatements; ++i) {
        if (i % 50 == 0) {
            // A group is closed when the next one opens: i = 50 writes the end of G0 before G1.
            // The last group's end is written after the loop.
            if (open) {
                std::int32_t n = add_line("    end");
                r.spans.push_back({n, n, group, group, "", true});
            }
            group = "G" + std::to_string(i / 50);
            std::int32_t n = add_line("    subgraph " + group);
            r.spans.push_back({n, n, group, group, "", false});
            Statement g(4, group, "subgraph " + group);
            g.opens_block = true;
            g.closing = "end";
            body.push_back(std::move(g));
            open = &body.back();
        }
        std::string key = relation_key(std::to_string(i));
        // For i = 0 the lines are graph 1, subgraph 2, blank 3, comment 4, statement 5 and the
        // comment after it 6. The blank line gets neither a span nor a kept entry, so it exists
        // only in the text.
        if (i % 7 == 0) add_line("");
        if (i % 3 == 0) {
            std::int32_t n = add_line("        %% before " + std::to_string(i));
            r.kept.push_back({n, "before " + std::to_string(i), kKeptComment, std::nullopt, false});
        }
        std::string text = "n" + std::to_string(i) + " --> n" + std::to_string(i + 1);
        std::int32_t n = add_line("        " + text);
        r.spans.push_back({n, n, key, key, group, false});
        open->body.emplace_back(3, key, text);
        if (i % 11 == 0) {
            std::int32_t c = add_line("        %% after " + std::to_string(i));
            r.kept.push_back({c, "after " + std::to_string(i), kKeptComment, std::nullopt, false});
        }
    }
    std::int32_t n = add_line("    end");
    r.spans.push_back({n, n, group, group, "", true});
    return r;
}

// Built on the first call and shared by the benchmarks that follow, which call it before their
// timed loops so that building is not measured.
const Reading& reading() {
    static const Reading r = make_reading();
    return r;
}

void BM_PlaceTrivia(benchmark::State& state) {
    const Reading& r = reading();
    for (auto _ : state) {
        // The input stays the same in each round; the time includes freeing the result.
        Trivia t = place_trivia({r.text, r.kept, &r.spans, {}});
        benchmark::DoNotOptimize(t.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_PlaceTrivia)->Unit(benchmark::kMillisecond);

void BM_RenderDocument(benchmark::State& state) {
    const Reading& r = reading();
    // Placed once outside the loop, so that only rendering is timed.
    Trivia t = place_trivia({r.text, r.kept, &r.spans, {}});
    for (auto _ : state) {
        TextWriteResult out = render_document_text(r.document, dialect_profile(Dialect::mermaid), t);
        benchmark::DoNotOptimize(out.text.data());
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_RenderDocument)->Unit(benchmark::kMillisecond);

void BM_PlaceAndRender(benchmark::State& state) {
    const Reading& r = reading();
    for (auto _ : state) {
        // Both steps run in each iteration, so this time can be compared with the sum of the two
        // benchmarks above.
        Trivia t = place_trivia({r.text, r.kept, &r.spans, {}});
        TextWriteResult out = render_document_text(r.document, dialect_profile(Dialect::mermaid), t);
        benchmark::DoNotOptimize(out.text.data());
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_PlaceAndRender)->Unit(benchmark::kMillisecond);

// The body walk of the same document from a flat plan.
void BM_EmitBodySteps(benchmark::State& state) {
    std::vector<std::string> keys;
    keys.reserve(kStatements);
    for (int i = 0; i < kStatements; ++i) keys.push_back(relation_key(std::to_string(i)));
    // 5,000 relations in 100 groups make 5,200 steps, yet the rate below counts the relations
    // only.
    BodyPlan plan;
    for (int i = 0; i < kStatements; ++i) {
        if (i % 50 == 0) {
            // The first group has none before it to close.
            if (i) plan.steps.push_back({body_step_kind::close_block, {}, 0});
            plan.steps.push_back({body_step_kind::open_block, "G", 0});
        }
        plan.steps.push_back({body_step_kind::relation, keys[static_cast<std::size_t>(i)], static_cast<std::uint64_t>(i)});
    }
    plan.steps.push_back({body_step_kind::close_block, {}, 0});
    // The texts are constants, so the writer adds little work of its own to the walk.
    BodyStepWriter writer = [](const BodyStep& step) {
        if (step.kind == body_step_kind::open_block) return Statement(4, "G", "subgraph G");
        if (step.kind == body_step_kind::close_block) return Statement(4, "", "end");
        return Statement(3, std::string(step.key), "a --> b");
    };
    for (auto _ : state) {
        std::vector<Statement> body = emit_body_steps(plan, writer);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_EmitBodySteps)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A statement, then 10,000 pairs of an unread line and a comment: every run
// looks for the statement above it across unread lines.
void BM_PlaceTriviaAcrossUnreadLines(benchmark::State& state) {
    std::string text = "A\n";
    std::vector<StatementSpan> spans = {{1, 1, "A", "A", "", false}};
    std::vector<TriviaLine> kept;
    std::int32_t line = 1;
    for (int i = 0; i < 10000; ++i) {
        text += "junk\n' c\n";
        line += 2;
        kept.push_back({line, "c", kKeptComment, std::nullopt, false});
    }
    for (auto _ : state) {
        Trivia t = place_trivia({text, kept, &spans, {}});
        benchmark::DoNotOptimize(t.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlaceTriviaAcrossUnreadLines)->Unit(benchmark::kMillisecond);

}  // namespace
