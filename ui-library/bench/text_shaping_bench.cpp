// Shaping and measuring 1 MB of mixed text, with cold and warm caches.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/log_message.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/utf8.hpp"

namespace {

// Latin words with accents, Greek, Cyrillic, box drawing (fallback font),
// some CJK (no font has it: .notdef), tabs and line breaks.
const std::string& mixed_text() {
    // Built once, on the first call. The benchmarks fetch it before their loops, so generating it
    // is not timed. The fixed seed and plain modulo, with no library distribution, give the same
    // text on every run and platform.
    static const std::string text = [] {
        std::mt19937 rng(7);
        const char* words[] = {"layout", "diagram", "caf\xC3\xA9", "na\xC3\xAFve", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1",
                               "\xD0\xBC\xD0\xB8\xD1\x80", "node", "edge", "\xE2\x94\x80\xE2\x94\x82", "x=42;"};
        std::string out;
        out.reserve(1 << 20);
        int column = 0;
        // Stops at the first size of at least 1,048,576 bytes. The last piece can overshoot by a
        // few bytes, so the benchmarks report text.size() as the bytes processed.
        while (out.size() < (1u << 20)) {
            // Picks 0 to 2 give a CJK character (3%), 3 and 4 a tab (2%), and the remaining 95% a
            // word from the list.
            const unsigned pick = rng() % 100;
            if (pick < 3) {
                ui2::utf8_append(0x4E00 + rng() % 6000, out);  // CJK: many distinct code points
            } else if (pick < 5) {
                out += '\t';
            } else {
                out += words[rng() % 10];
            }
            out += ' ';
            // Each piece counts as 8 columns whatever its real length, so a line break follows
            // every 11th piece, when the count reaches 88.
            column += 8;
            if (column > 80) {
                out += '\n';
                column = 0;
            }
        }
        return out;
    }();
    return text;
}

std::unique_ptr<ui2::text::HeadlessTextStack> make_stack() {
    app::set_min_log_level(app::kLogError + 1);  // missing-glyph warnings are expected here
    auto stack = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
    stack->ensure_coverage_fallback();
    // Throws instead of letting a benchmark report times for text shaped without the UI font.
    if (!stack->font_manager().is_valid(stack->resolve(ui2::text::FontRole::ui).regular)) {
        throw std::runtime_error("fonts missing: build the korvane_assets target");
    }
    return stack;
}

// The font handle comes from the given stack, so a style must be used with that same stack. The
// cold benchmarks therefore build a new style for each new stack.
ui2::text::LayoutStyle style_for(ui2::text::HeadlessTextStack& stack, float wrap) {
    ui2::text::LayoutStyle s;
    s.family = stack.resolve(ui2::text::FontRole::ui).regular;
    s.size_px = 14;
    s.max_width = wrap;
    return s;
}

void BM_ShapeMixed1MB_Cold(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) {
        // A new stack per iteration is what makes the caches cold. Its construction, including the
        // font setup, is part of the measured time.
        auto stack = make_stack();
        const auto layout = stack->layout_engine().layout(text, style_for(*stack, static_cast<float>(state.range(0))));
        benchmark::DoNotOptimize(layout.width);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ShapeMixed1MB_Cached(benchmark::State& state) {
    const std::string& text = mixed_text();
    auto stack = make_stack();
    const auto style = style_for(*stack, static_cast<float>(state.range(0)));
    // Fills the caches before timing starts, with the same text and style as in the loop, so that
    // each timed call can be served from them.
    stack->layout_engine().layout(text, style);
    for (auto _ : state) {
        const auto layout = stack->layout_engine().layout(text, style);
        benchmark::DoNotOptimize(layout.width);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_MeasureMixed1MB_Cold(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) {
        // As in the cold shaping benchmark, the stack is built inside the timed loop, so the two
        // results can be compared directly.
        auto stack = make_stack();
        const auto size = stack->layout_engine().measure(text, style_for(*stack, static_cast<float>(state.range(0))));
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_MeasureMixed1MB_Cached(benchmark::State& state) {
    const std::string& text = mixed_text();
    auto stack = make_stack();
    const auto style = style_for(*stack, static_cast<float>(state.range(0)));
    // Warms up with measure and not layout, so the timed calls repeat exactly the call that filled
    // the caches.
    stack->layout_engine().measure(text, style);
    for (auto _ : state) {
        const auto size = stack->layout_engine().measure(text, style);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// One word without a break opportunity, cut into lines of 240 pixels.
// Argument: the word's length in bytes.
void BM_WrapLongWord(benchmark::State& state) {
    std::mt19937 rng(7);
    std::string word(static_cast<std::size_t>(state.range(0)), 'a');
    // Only the letters a to z, so the text offers no space or hyphen at which a line could break.
    for (char& c : word) c = static_cast<char>('a' + rng() % 26);
    auto stack = make_stack();
    ui2::text::LayoutStyle style = style_for(*stack, 240.0f);
    // Permits breaks inside a word; the 240 pixel limit could not be met otherwise.
    style.break_words = 1;
    for (auto _ : state) {
        const auto layout = stack->layout_engine().layout_lines(word, style);
        benchmark::DoNotOptimize(layout.line_count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * word.size()));
}

// Argument: wrap width in pixels (0 = no wrapping).
BENCHMARK(BM_ShapeMixed1MB_Cold)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeMixed1MB_Cached)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureMixed1MB_Cold)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureMixed1MB_Cached)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
// Lengths are 1024, 8192 and 65536 bytes, each 8 times the one before, so wrapping in linear time
// shows up as roughly 8 times the time per step.
BENCHMARK(BM_WrapLongWord)->Arg(1 << 10)->Arg(8 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
