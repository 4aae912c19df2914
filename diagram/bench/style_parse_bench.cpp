/*
 * Times three steps of handling style declarations: parsing text, parsing and formatting it back,
 * and resolving ready-made pairs into ResolvedStyle. The inputs are built before the timed loops.
 * The item rates count whole declaration lists, 10,000 per iteration, and not single properties.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/style/resolved_style.hpp"
#include "diagram/style/style_definition.hpp"

namespace {

constexpr int kDeclarations = 10000;

// Declaration lists of mixed shape, about five items each.
std::vector<std::string> declaration_lists() {
    // Two of the colours hold commas inside parentheses, while a comma also separates
    // declarations, so splitting at every comma would cut them apart.
    static const char* const kColors[] = {"#f9f", "red", "rgb(10, 20, 30)", "#336699", "rgba(0,0,255,0.33)"};
    std::vector<std::string> out;
    out.reserve(kDeclarations);
    for (int i = 0; i < kDeclarations; ++i) {
        std::string s = "fill:";
        s += kColors[i % 5];
        s += ",stroke:";
        // The offset of 2 keeps the stroke different from the fill: i = 3 fills with #336699 and
        // strokes with #f9f.
        s += kColors[(i + 2) % 5];
        s += ",stroke-width:" + std::to_string(i % 7) + "px";
        // The comma inside this value is bare and the part after it has no colon; the font family
        // below writes its comma with a backslash before it.
        s += ",stroke-dasharray:5px, 3px";
        if (i % 3 == 0) s += ",font-weight:bold,opacity:0.8";
        if (i % 4 == 0) s += ",font-family:'Courier New'\\, monospace";
        out.push_back(std::move(s));
    }
    return out;
}

void BM_ParseStyleDeclarations(benchmark::State& state) {
    const auto lists = declaration_lists();
    for (auto _ : state) {
        for (const std::string& text : lists) {
            benchmark::DoNotOptimize(diagram::parse_style_declarations(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}
BENCHMARK(BM_ParseStyleDeclarations)->Unit(benchmark::kMillisecond);

void BM_ParseAndFormat(benchmark::State& state) {
    const auto lists = declaration_lists();
    for (auto _ : state) {
        for (const std::string& text : lists) {
            // Same input as the parse benchmark, so the extra time is the cost of formatting.
            benchmark::DoNotOptimize(diagram::format_style_declarations(diagram::parse_style_declarations(text)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}
BENCHMARK(BM_ParseAndFormat)->Unit(benchmark::kMillisecond);

// Resolving raw declaration pairs into typed values, as the style sheet does.
void BM_ResolveDeclarations(benchmark::State& state) {
    std::vector<diagram::StyleDeclarations> pairs;
    pairs.reserve(kDeclarations);
    for (int i = 0; i < kDeclarations; ++i) {
        // Names and values are already split, so no list parsing is timed. i = 8 gives a red fill
        // and a width of 1px; multiples of 7 give 0px.
        pairs.push_back({{"fill", i % 2 ? "#f9f" : "red"},
                         {"stroke", "rgb(10, 20, 30)"},
                         {"stroke-width", std::to_string(i % 7) + "px"},
                         {"stroke-dasharray", "5 3"},
                         {"font-weight", "600"},
                         {"opacity", "50%"}});
    }
    for (auto _ : state) {
        // A new object per list, so building and destroying it are both in the time.
        for (const auto& d : pairs) benchmark::DoNotOptimize(diagram::ResolvedStyle(d));
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}
BENCHMARK(BM_ResolveDeclarations)->Unit(benchmark::kMillisecond);

}  // namespace
