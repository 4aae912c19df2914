// Wrapping one node label that is a single long word, plain and with markup,
// at the node's wrap width of 240 units: the cost grows with the label's length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/style/rich_text_cache.hpp"

namespace {

using namespace diagram;

constexpr float kWrapWidth = 240.0f;

// Letters drawn afresh for every run, so that no measurement is found in a
// cache filled by an earlier run.
std::string random_word(std::size_t length, std::mt19937& random) {
    std::string word(length, 'a');
    for (char& c : word) c = static_cast<char>('a' + random() % 26);
    return word;
}

void BM_WrapPlainLongWord(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const layout::RealTextMetrics& base = layout::thread_metrics(ui2::text::FontRole::ui, 14);
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string word = random_word(length, random);
        const layout::RealTextMetrics metrics(base.measurer(), base.font_key(), base.font_metrics());
        state.ResumeTiming();
        benchmark::DoNotOptimize(layout::measure_lines(metrics, word, kWrapWidth).lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}

// A bold word before the long one: the runs differ in style, so the markup
// layout cuts the long word itself.
void BM_WrapMarkupLongWord(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    RichTextLayoutOptions options;
    options.font_size = 14;
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = "**Order** " + random_word(length, random);
        state.ResumeTiming();
        const RichTextLayout laid_out =
            parse_and_lay_out_rich_text(LabelTextFormat::MermaidClass, text, options, kWrapWidth);
        benchmark::DoNotOptimize(laid_out.lines.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}

BENCHMARK(BM_WrapPlainLongWord)->Arg(1 << 10)->Arg(8 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapMarkupLongWord)->Arg(1 << 10)->Arg(8 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
