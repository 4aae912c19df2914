/*
 * Times parse_mermaid_sequence on generated text. The text is built as an argument to run, before
 * the timed loop starts, and run reports the throughput in bytes so that texts of different length
 * can be compared.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/sequence/sequence_reader.hpp"

// The sequence reader on a text of n statements of every kind, on ten times
// that text, on many participants, and on a long paste that is no sequence
// text (one warning per line).
namespace {

std::string statements(std::int64_t count, std::int64_t participants) {
    std::string out = "sequenceDiagram\n  autonumber\n";
    for (std::int64_t p = 0; p < participants; ++p) out += "  participant P" + std::to_string(p) + " as Person " + std::to_string(p) + "\n";
    // The participant lines and one for the header count towards `count`: 2,000 with 100
    // participants leaves 1,899 steps for the loop.
    std::int64_t written = participants + 1;
    std::int64_t i = 0;
    while (written < count) {
        const std::string a = "P" + std::to_string(i % participants);
        // Needs at least one participant for the remainder. The receiver's index differs from the
        // sender's by 6i + 3, which is odd, so with the even participant counts used here nobody
        // writes to themselves: i = 2 of 12 gives P2 and P5.
        const std::string b = "P" + std::to_string((i * 7 + 3) % participants);
        switch (i % 10) {
            case 0: out += "  loop every " + std::to_string(i) + "\n"; break;
            case 4: out += "  end\n"; break;
            case 5: out += "  note over " + a + "," + b + ": remark " + std::to_string(i) + "\n"; break;
            case 6: out += "  activate " + a + "\n"; break;
            case 8: out += "  deactivate " + a + "\n"; break;
            // Steps 1, 2, 3, 7 and 9 come here; each writes a message and its reply on one line,
            // while `written` grows by one.
            default: out += "  " + a + "->>+" + b + ": message #" + std::to_string(i) + "; " + b + "-->>-" + a + ": ok\n"; break;
        }
        ++written;
        ++i;
    }
    return out;
}

std::string garbage(std::int64_t lines) {
    std::string out = "sequenceDiagram\n";
    for (std::int64_t i = 0; i < lines; ++i) out += "| some pasted " + std::to_string(i) + " text, not: a statement\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::parse_mermaid_sequence(text, 0, ""));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_SequenceReaderStatements(benchmark::State& state) { run(state, statements(state.range(0), 12)); }
// The total stays at 2,000, so more participants mean fewer other statements.
void BM_SequenceReaderParticipants(benchmark::State& state) { run(state, statements(2000, state.range(0))); }
void BM_SequenceReaderGarbagePaste(benchmark::State& state) { run(state, garbage(state.range(0))); }

}  // namespace

BENCHMARK(BM_SequenceReaderStatements)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceReaderParticipants)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceReaderGarbagePaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
