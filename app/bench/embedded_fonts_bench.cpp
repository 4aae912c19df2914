/*
 * Measures two steps of embedding fonts in an export: cutting one font file down to a set of code
 * points, and building the style sheet for text noted in several faces. Each benchmark prepares
 * its input before the loop, so reading and parsing Inter is not part of the subset time, nor is
 * noting the text part of the style sheet time. Both report the size of their last result as a
 * counter.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/export/embedded_fonts.hpp"
#include "app/export/truetype_subset.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_file.hpp"
#include "util/unicode.hpp"

namespace {

namespace ex = app::export_utils;

// The first n code points from Latin, Latin-1, Latin Extended-A and Greek
// that Inter maps.
std::vector<std::uint32_t> mapped_code_points(const ex::ttf::TrueTypeFont& font, std::size_t n) {
    std::vector<std::uint32_t> out;
    // Starts after the space and ends at 0x3FF, so fewer than n come back when the font maps too
    // few.
    for (std::uint32_t cp = 0x21; cp < 0x400 && out.size() < n; ++cp) {
        // Glyph 0 is the TrueType glyph for a missing character, so it marks a code point the font
        // does not map.
        if (font.glyph_for(cp) != 0) out.push_back(cp);
    }
    return out;
}

void BM_SubsetInter(benchmark::State& state) {
    const auto bytes = ui2::text::read_font_file(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"));
    const auto font = ex::ttf::parse_font(bytes);
    if (!font) {
        state.SkipWithError("Inter is missing");
        return;
    }
    const std::vector<std::uint32_t> cps = mapped_code_points(*font, static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> subset = ex::ttf::subset_font(*font, cps);
        size = subset.size();
        benchmark::DoNotOptimize(subset.data());
    }
    // Counts the code points really asked for, which may be fewer than the benchmark argument.
    state.counters["glyphs"] = static_cast<double>(cps.size());
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SubsetInter)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole style sheet for text in three faces (regular, bold, code).
void BM_EmbeddedFontCss(benchmark::State& state) {
    const auto specs = ui2::text::builtin_font_specs();
    std::string text;
    // Covers 0x21 to 0x17E, 350 code points, with no check that a font maps them.
    for (std::uint32_t cp = 0x21; cp < 0x17F; ++cp) util::append_utf8(text, cp);
    ex::FontUsageMap usage;
    // The same text is noted under two weights of the first font and one of the second, so the
    // list needs at least two specs.
    ex::note_font_text(usage, specs[0], {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Upright}, text);
    ex::note_font_text(usage, specs[0], {ui2::text::FontWeight::Bold, ui2::text::FontSlant::Upright}, text);
    ex::note_font_text(usage, specs[1], {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Upright}, text);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string css = ex::build_embedded_font_css(usage);
        size = css.size();
        benchmark::DoNotOptimize(css.data());
    }
    state.counters["css_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EmbeddedFontCss)->Unit(benchmark::kMillisecond);

}  // namespace
