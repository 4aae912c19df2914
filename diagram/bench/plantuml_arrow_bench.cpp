#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/state_arrow.hpp"
#include "diagram/plantuml/statement_tests.hpp"

// The arrow matchers over one long run of dashes: every form stretches over
// the whole run, so a matcher that walked it once per form would cost the
// run length times the forms. A line of 10,000 dashes should take well under
// a millisecond, and ten times the run about ten times the time.
namespace {

namespace pp = diagram::parser::plantuml;

std::string dashes(std::int64_t n) { return std::string(static_cast<std::size_t>(n), '-'); }

void BM_MatchArrowStrict(benchmark::State& state) {
    const std::string line = dashes(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(pp::match_arrow(line, 0, pp::ArrowMatchMode::strict));
}
BENCHMARK(BM_MatchArrowStrict)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_MatchArrowLoose(benchmark::State& state) {
    const std::string line = "}|" + dashes(state.range(0)) + "o{";
    for (auto _ : state) benchmark::DoNotOptimize(pp::match_arrow(line, 0, pp::ArrowMatchMode::loose));
}
BENCHMARK(BM_MatchArrowLoose)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FindLinkArrow(benchmark::State& state) {
    const std::string line = "A " + dashes(state.range(0)) + " B";
    for (auto _ : state) benchmark::DoNotOptimize(pp::find_link_arrow(line));
}
BENCHMARK(BM_FindLinkArrow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LinkLineAndStateArrow(benchmark::State& state) {
    const std::string line = "S1 " + dashes(state.range(0)) + "> S2";
    for (auto _ : state) {
        benchmark::DoNotOptimize(pp::is_link_line(line));
        benchmark::DoNotOptimize(pp::match_state_arrow(line, 3));
    }
}
BENCHMARK(BM_LinkLineAndStateArrow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LinkArrowLength(benchmark::State& state) {
    const std::string line = dashes(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(pp::link_arrow_length_at(line, 0));
}
BENCHMARK(BM_LinkArrowLength)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
