/*
 * Times measure_lines over a large label set that has been measured once already. One untimed pass
 * comes first, and the layout counter is compared afterwards, so the result counts only if the
 * timed passes ran no new layout.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/layout/text_metrics.hpp"

namespace {

using namespace diagram::layout;

// 10,000 labels of a large diagram: 3,000 distinct texts (node names, and
// edge labels that repeat), all within the cache's bound.
std::vector<std::string> labels() {
    const char* verbs[] = {"uses", "calls", "reads from", "writes to", "depends on"};
    std::vector<std::string> distinct;
    distinct.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
        if (i % 4 == 3)
            distinct.push_back(std::string(verbs[i % 5]) + " " + std::to_string(i));
        else
            distinct.push_back("Service " + std::to_string(i) + " handles orders and billing");
    }
    std::vector<std::string> out;
    out.reserve(10000);
    // Since 7 and 3,000 share no factor, each run of 3,000 indices visits every distinct text
    // once, out of order. 10,000 entries thus use each text three or four times.
    for (int i = 0; i < 10000; ++i) out.push_back(distinct[static_cast<std::size_t>(i * 7) % distinct.size()]);
    return out;
}

void BM_MeasureLabelsWarm(benchmark::State& state) {
    const std::vector<std::string> all = labels();
    const RealTextMetrics& metrics = thread_metrics(ui2::text::FontRole::ui, 14);
    // Text and width match the timed loop, whose calls then repeat ones already made.
    for (const std::string& text : all) measure_lines(metrics, text, 160.0f);
    const std::uint64_t runs = metrics.layout_count();
    for (auto _ : state) {
        float total = 0.0f;
        for (const std::string& text : all) total += measure_lines(metrics, text, 160.0f).height;
        benchmark::DoNotOptimize(total);
    }
    if (metrics.layout_count() != runs) state.SkipWithError("layouts ran again");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_MeasureLabelsWarm)->Unit(benchmark::kMillisecond);

}  // namespace
