/*
 * Times a small reading loop over the state lexer and the model builder, and the lexer alone. The
 * loop looks at the first token of a statement, passes what it finds to the builder, and lets
 * finish_statement take the rest of the line. Both the builder and the cursor track blocks, so
 * each opening and closing brace has to reach both. At the end of the text the open blocks are
 * closed before the builder finishes.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/statediag/state_builder.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/statement_keys.hpp"

// Lexing a state text and building its model through the builder, the way
// a reader drives them: blocks, mentions, transitions, statement lines and a
// warning for every line left over. Sizes of 1,000 and 10,000 lines show
// whether the cost grows with the text alone.
namespace {

namespace sd = diagram::statediag;
namespace lex = diagram::parser::statediag;

// Composites of 20 lines each, nested five deep in runs, with transitions
// between states of the block and mentions of states of earlier blocks.
std::string state_text(int lines) {
    std::string text = "stateDiagram-v2\n";
    int written = 1;
    // A composite adds 19 lines and every fifth one five closing braces, so five make 100 lines.
    // The text is built in whole composites and may overshoot: 1,000 asks for 50 of them and gives
    // 1,001 lines, with the braces balanced.
    for (int c = 0; written < lines; ++c) {
        const std::string name = "C" + std::to_string(c);
        text += "state " + name + " {\n";
        for (int k = 0; k < 17; ++k) {
            text += "  " + name + "_" + std::to_string(k) + " --> " + name + "_" + std::to_string(k + 1) + " : go\n";
        }
        // Each name comes up in two composites, S4 in C8 and C9. The words after it are no arrow,
        // so build leaves them to finish_statement.
        text += "  S" + std::to_string(c / 2) + " extra words\n";
        written += 19;
        if (c % 5 == 4) {
            for (int i = 0; i < 5; ++i) text += "}\n";
            written += 5;
        }
    }
    return text;
}

// Text of another notation: every line is left over.
std::string foreign_text(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "    A" + std::to_string(i) + "[label] -.-> B{choice} ; x\n";
    return text;
}

std::size_t build(const std::string& text) {
    sd::StateDiagramModel model;
    sd::StateModelBuilder builder(model, text);
    lex::StateCursor cursor(text, lex::StateLexMode::Mermaid);
    // The stream draws on the same cursor that the block calls and the label reader use below, so
    // they share one position in the text.
    lex::TokenStream tokens(cursor);
    while (true) {
        const lex::Token first = tokens.next();
        if (first.kind == lex::TokenKind::End) break;
        if (first.kind == lex::TokenKind::Newline) continue;
        if (first.kind == lex::TokenKind::CloseBrace) {
            // The line is reported while the block is still the current one; after close_composite
            // it would count for the enclosing block.
            builder.close_block_line(first.line);
            builder.close_composite(false);
            cursor.leave_block();
            lex::finish_statement(tokens, builder);
            continue;
        }
        if (first.kind == lex::TokenKind::Keyword && first.keyword == "state") {
            const lex::Token name = tokens.next();
            builder.state(name.text, name.line);
            // The state is placed before its own block opens, so it becomes a member of the
            // enclosing block and not of itself.
            builder.place_in_current_block(name.text, false, name.line);
            builder.record_statement(first.line, first.line, diagram::text::escape_leading_marker(name.text), false);
            // The cursor enters the block only if the builder opened it, which keeps their depths
            // equal. The token is consumed even when it is no brace.
            if (tokens.next().kind == lex::TokenKind::OpenBrace && builder.open_composite(name.text, 0, first.line)) {
                cursor.enter_block();
            }
            lex::finish_statement(tokens, builder);
            continue;
        }
        const std::optional<lex::Endpoint> from = lex::endpoint_of(first);
        if (!from) {
            lex::finish_statement(tokens, builder);
            continue;
        }
        // The flag gives the role, true for a source and false for a target: in state diagrams [*]
        // is the start in one role and the end in the other.
        const std::string source = builder.resolve_endpoint(*from, true, first.line);
        builder.place_in_current_block(source, false, first.line);
        const lex::Token arrow = tokens.next();
        if (arrow.kind != lex::TokenKind::Arrow) {
            // The token may be the newline that ends this statement. Put back, it is seen by
            // finish_statement; swallowed, the next line would be taken for the rest of this one.
            tokens.push_back(arrow);
            lex::finish_statement(tokens, builder);
            continue;
        }
        const std::optional<lex::Endpoint> to = lex::endpoint_of(tokens.next());
        if (!to) continue;
        sd::Transition transition;
        transition.from = source;
        transition.to = builder.resolve_endpoint(*to, false, first.line);
        builder.place_in_current_block(transition.to, false, first.line);
        // Peeking leaves any other token in place for finish_statement. The label is free text
        // read straight from the cursor, so the colon has to be taken from the stream first, with
        // no token left waiting there.
        if (tokens.peek_kind() == lex::TokenKind::Colon) {
            tokens.next();
            transition.label = lex::read_label_text(cursor);
        }
        const std::size_t index = builder.add_transition(std::move(transition), first.line);
        // The key is made from the index that add_transition returns, so recording has to follow
        // adding.
        builder.record_statement(first.line, first.line, diagram::text::relation_key(std::to_string(index)), false);
        lex::finish_statement(tokens, builder);
    }
    while (builder.has_open_blocks()) builder.close_composite(true);
    builder.finish();
    return model.states.size() + model.diagnostics.size();
}

void BM_BuildStateText(benchmark::State& state) {
    const std::string text = state_text(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(build(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BuildStateText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Tokens alone, in either mode.
void BM_LexStateText(benchmark::State& state) {
    const std::string text = state_text(static_cast<int>(state.range(0)));
    // The second argument picks the mode, 0 for Mermaid and any other value for PlantUML; the text
    // is the same in both.
    const auto mode = state.range(1) == 0 ? lex::StateLexMode::Mermaid : lex::StateLexMode::PlantUml;
    std::int64_t tokens = 0;
    for (auto _ : state) {
        lex::StateCursor cursor(text, mode);
        for (lex::Token t = lex::next_token(cursor); t.kind != lex::TokenKind::End; t = lex::next_token(cursor)) {
            // The cursor does not follow braces by itself, so the caller reports them here too,
            // although there is no builder.
            if (t.kind == lex::TokenKind::OpenBrace) cursor.enter_block();
            if (t.kind == lex::TokenKind::CloseBrace) cursor.leave_block();
            // The count runs over all iterations, as SetItemsProcessed expects a total; the End
            // token is left out.
            ++tokens;
        }
    }
    state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_LexStateText)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_BuildForeignText(benchmark::State& state) {
    const std::string text = foreign_text(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(build(text));
}
BENCHMARK(BM_BuildForeignText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
