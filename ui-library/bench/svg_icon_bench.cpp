// SVG icons rasterised at toolbar size, and the one-off font registration.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui2/assets/svg_raster.hpp"

namespace {

// A hundred 24-unit icons in the usual style: stroked paths, a filled
// shape, rounded corners, a group transform.
std::vector<std::string> icons() {
    std::vector<std::string> out;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i % 10 + 2);
        const std::string a = std::to_string(i * 37 % 360);
        out.push_back(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" "
            "stroke=\"#333\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
            "<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"" + n + "\"/>"
            "<path d=\"M7 12h10M12 7v10M" + n + " 5l3 3-3 3\"/>"
            "<g transform=\"rotate(" + a + " 12 12)\"><circle cx=\"12\" cy=\"6\" r=\"2\" fill=\"#2a7\"/>"
            "<path d=\"M4 20c4-6 12-6 16 0\" stroke=\"#a27\"/></g></svg>");
    }
    return out;
}

void BM_RegisterSvgFonts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ui2::assets::register_svg_fonts());
}
// Once per process: only the first call does the work.
BENCHMARK(BM_RegisterSvgFonts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Rasterize100IconsAt32(benchmark::State& state) {
    const std::vector<std::string> svgs = icons();
    ui2::assets::register_svg_fonts();
    for (auto _ : state) {
        for (const std::string& svg : svgs) {
            const auto r = ui2::assets::rasterize_svg(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), 0,
                                                      32.0f / 24.0f);
            if (!r.ok) state.SkipWithError(r.error.c_str());
            benchmark::DoNotOptimize(r.image.pixels.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * svgs.size()));
}
BENCHMARK(BM_Rasterize100IconsAt32)->Unit(benchmark::kMillisecond);

}  // namespace
