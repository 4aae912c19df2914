// Opening a dropdown of 5,000 options and filtering its list as the user
// types in the search field, each with the layout pass that follows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui2/components/dropdown.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

constexpr int kOptions = 5000;

// A context with real text measurement and one closed, searchable dropdown, laid out once so that
// the setup work is not timed.
struct DropdownBench {
    DropdownBench() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        // The measure function is built from both ctx and the stack's layout engine, so labels are
        // sized by real font metrics.
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ctx.set_viewport_size({1280.0f, 1024.0f});
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        theme.popup.padding = 4.0f;
        theme.popup.border_width = 1.0f;
        ui2::set_context_theme(ctx, theme);

        std::vector<std::string> options;
        options.reserve(kOptions);
        for (int i = 0; i < kOptions; ++i) {
            char name[32];
            // Zero padding gives names of equal length, "Option 0000" to "Option 4999", which fit
            // the 32 bytes with room to spare.
            std::snprintf(name, sizeof name, "Option %04d", i);
            options.emplace_back(name);
        }
        ui2::ElementBuilder b;
        b.name("font").position({100, 100}).width(ui2::Size::fixed(240)).height(ui2::Size::fixed(26));
        b.dropdown(std::move(options), 0, [](int, const std::string&) {});
        dropdown = ctx.create(std::move(b), 0);
        ctx.trait<ui2::DropdownTrait>(dropdown).searchable = 1;
        ctx.update_layout();
    }

    // Declared before ctx so that it is destroyed after it: the context's measure function was
    // made from this stack.
    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2::ElementId dropdown = 0;
};

// Opening builds one row per option and lays the popup out.
void BM_DropdownOpen5000(benchmark::State& state) {
    DropdownBench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui2::open_dropdown(bench.ctx, bench.dropdown));
        // Closing and its layout run with the clock stopped, so each iteration opens from the
        // closed state and pays only for open_dropdown.
        state.PauseTiming();
        ui2::close_dropdown(bench.ctx, bench.dropdown);
        bench.ctx.update_layout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropdownOpen5000)->Unit(benchmark::kMillisecond);

// Closing destroys the rows again.
void BM_DropdownClose5000(benchmark::State& state) {
    DropdownBench bench;
    for (auto _ : state) {
        // The reverse of the opening benchmark: building the rows is untimed, while closing and
        // the layout after it are measured.
        state.PauseTiming();
        ui2::open_dropdown(bench.ctx, bench.dropdown);
        state.ResumeTiming();
        ui2::close_dropdown(bench.ctx, bench.dropdown);
        bench.ctx.update_layout();
    }
}
BENCHMARK(BM_DropdownClose5000)->Unit(benchmark::kMillisecond);

// One keystroke: the filter grows or shrinks by a character, then the layout.
void BM_DropdownFilterKeystroke5000(benchmark::State& state) {
    DropdownBench bench;
    // Opened once, outside the loop, so creating the popup is not part of a keystroke.
    ui2::open_dropdown(bench.ctx, bench.dropdown);
    // Applied in turn as whole filter texts. Most steps differ by one character, but "opti" to
    // "option 1" adds four at once, and "option 123" to "option 12" acts as a Backspace.
    const std::string typed[] = {"o", "op", "opt", "opti", "option 1", "option 12", "option 123", "option 12", ""};
    size_t step = 0;
    for (auto _ : state) {
        ui2::dropdown_set_filter(bench.ctx, bench.dropdown, typed[step]);
        bench.ctx.update_layout();
        // Wraps from the ninth text, index 8, back to index 0. The reported time is thus an
        // average over filters of differing length, not the cost of one particular key.
        step = (step + 1) % std::size(typed);
    }
}
BENCHMARK(BM_DropdownFilterKeystroke5000)->Unit(benchmark::kMillisecond);

}  // namespace
