/*
 * Times the layout of 10,000 generated Creole labels through RichTextCache, cold and warm, and the
 * parsing of the same labels without layout. The benchmarks share one label list that is built on
 * first use, ahead of the timed loops. Both layout runs pass the same options and width, so their
 * difference comes from the state of the cache.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/style/rich_text_cache.hpp"

namespace {

using namespace diagram;

std::vector<std::string> labels() {
    std::vector<std::string> out;
    out.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        std::string s = "**Service " + std::to_string(i) + "**\n";
        // The markup depends on divisibility: label 15 gets both the bullets and the table, label
        // 1 only the bold title and the plain line.
        if (i % 3 == 0) s += "* uses //cache// " + std::to_string(i % 17) + "\n* calls \"\"api\"\"\n";
        if (i % 5 == 0) s += "----\n| a | b |\n| " + std::to_string(i) + " | x |\n";
        s += "plain line of text number " + std::to_string(i);
        out.push_back(std::move(s));
    }
    return out;
}

const std::vector<std::string>& fixture() {
    static const std::vector<std::string> l = labels();
    return l;
}

RichTextLayoutOptions options() {
    RichTextLayoutOptions o;
    o.font_size = 12;
    return o;
}

void BM_RichLabelsCold(benchmark::State& state) {
    const auto& l = fixture();
    for (auto _ : state) {
        RichTextCache cache;
        for (const std::string& text : l) benchmark::DoNotOptimize(cache.lay_out(LabelTextFormat::Creole, text, options(), 160.0f));
    }
}
BENCHMARK(BM_RichLabelsCold)->Unit(benchmark::kMillisecond);

void BM_RichLabelsCached(benchmark::State& state) {
    const auto& l = fixture();
    RichTextCache cache;
    // Warms the cache before timing, with the same arguments as the loop below; other arguments
    // would ask for layouts not yet made.
    for (const std::string& text : l) cache.lay_out(LabelTextFormat::Creole, text, options(), 160.0f);
    for (auto _ : state) {
        cache.begin_generation();
        for (const std::string& text : l) benchmark::DoNotOptimize(cache.lay_out(LabelTextFormat::Creole, text, options(), 160.0f));
    }
}
BENCHMARK(BM_RichLabelsCached)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_RichLabelsParseOnly(benchmark::State& state) {
    const auto& l = fixture();
    for (auto _ : state)
        for (const std::string& text : l) benchmark::DoNotOptimize(diagram::parse_rich_text(diagram::LabelTextFormat::Creole, text, 12));
}
BENCHMARK(BM_RichLabelsParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
