/*
 * Times the statement scanner alone and then together with the shared statement reader, on the
 * same generated text. Both benchmarks build a new scanner in each iteration and pull tokens until
 * end_of_text, since a scanner is used up by one pass. The token count runs on over all iterations
 * and is turned into a rate at the end.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/scanner.hpp"

// The statement scanner over a generated document of mixed statements:
// declarations with aliases and stereotypes, relations with labels,
// comments, settings, notes and separators. Tokens per second are the
// scanner's own cost; the second benchmark adds the shared statement reader.
namespace {

// The generated text uses "as", "class", "note" and "end"; "interface" and "package" do not occur
// in it.
constexpr std::array<std::string_view, 6> kKeywords{"as", "class", "interface", "note", "end", "package"};

// A round adds 12 lines, and the loop stops one short of the target to leave room for the closing
// line. For 10,000 it writes 834 rounds, 10,010 lines in all; the excess is at most 11 lines.
std::string document(std::int64_t lines) {
    std::string out = "@startuml\n";
    std::int64_t made = 1;
    for (std::int64_t i = 0; made < lines - 1; ++i) {
        const std::string n = std::to_string(i);
        out += "class Shape" + n + " as \"Shape " + n + "\" <<entity>> #pink {\n";
        out += "  +area() : double\n}\n";
        out += "Shape" + n + " --> Shape" + std::to_string(i + 1) + " : uses it ; \n";
        out += "' a comment about shape " + n + "\n";
        out += "skinparam ClassBackgroundColor #FFEEDD\n";
        out += "note left of Shape" + n + "\n  text line\nend note\n";
        out += "/' block\n   comment '/\n";
        out += "== part " + n + " ==\n";
        made += 12;
    }
    out += "@enduml\n";
    return out;
}

void BM_PlantumlScanner(benchmark::State& state) {
    const std::string text = document(state.range(0));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        diagram::parser::plantuml::StatementScanner scanner(text, kKeywords, diagram::parser::TokenClass::DottedWord);
        for (auto t = scanner.next_token(); t.kind != diagram::parser::plantuml::TokenKind::end_of_text;
             t = scanner.next_token()) {
            benchmark::DoNotOptimize(t);
            ++tokens;
        }
    }
    // kIsRate divides the total by the measured time, so tokens must not be reset between
    // iterations. The end_of_text token is not counted.
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PlantumlScannerWithSharedStatements(benchmark::State& state) {
    namespace pp = diagram::parser::plantuml;
    const std::string text = document(state.range(0));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        pp::StatementScanner scanner(text, kKeywords, diagram::parser::TokenClass::DottedWord);
        // The list and the flag start afresh with each scanner, so nothing kept from one pass
        // makes the next one longer.
        std::vector<std::string> kept;
        bool saw_start = false;
        pp::SharedStatementSink sink{kept, saw_start};
        for (auto t = scanner.next_token(); t.kind != pp::TokenKind::end_of_text; t = scanner.next_token()) {
            ++tokens;
            // Other kinds of token are counted and dropped. Any tokens that the shared reader
            // takes from the scanner itself bypass this loop and its count, so bytes per second is
            // the fairer figure for comparing the two benchmarks.
            if (t.kind == pp::TokenKind::word || t.kind == pp::TokenKind::start_uml) {
                benchmark::DoNotOptimize(pp::read_shared_statement(scanner, t, sink));
            }
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_PlantumlScanner)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlScannerWithSharedStatements)->Arg(10000)->Unit(benchmark::kMillisecond);
