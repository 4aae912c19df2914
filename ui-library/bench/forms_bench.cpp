// Building a property form of labelled rows, rebuilding a scrolling
// breadcrumb as a file dialog does on every directory change, and opening
// and closing a confirm dialog, each with the layout pass that follows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui2/components/breadcrumb.hpp"
#include "ui2/components/confirm_dialog.hpp"
#include "ui2/components/form_rows.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/themed_builders.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

struct FormsBench {
    FormsBench() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ctx.set_viewport_size({1280.0f, 1024.0f});
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        ui2::ElementBuilder panel = ui2::column_container(ctx, 0.0f);
        panel.name("panel").width(ui2::Size::fixed(360.0f)).height(ui2::Size::fixed(1024.0f));
        root = ctx.create(std::move(panel), 0);
        ctx.update_layout();
    }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2::ElementId root = 0;
};

// 100 rows (text, dropdown of 8 choices, section header every tenth row)
// under one scrolling body, laid out, then destroyed.
void BM_PropertyForm100Rows(benchmark::State& state) {
    FormsBench bench;
    const std::vector<std::string> choices{"solid", "dashed", "dotted", "double", "none", "thick", "thin", "wavy"};
    for (auto _ : state) {
        const ui2::ElementId body = ui2::dialog_scroll_body(bench.ctx, bench.root);
        for (int i = 0; i < 100; ++i) {
            char label[32];
            std::snprintf(label, sizeof label, "Property %02d", i);
            if (i % 10 == 0) ui2::form_section_header(bench.ctx, body, label, [] {});
            if (i % 2 == 0) {
                ui2::FormTextFieldConfig text;
                text.value = label;
                ui2::form_text_row(bench.ctx, body, label, text, {});
            } else {
                ui2::form_dropdown_row(bench.ctx, body, label, {choices, i % 8, {}, 0, {}}, {});
            }
        }
        bench.ctx.update_layout();
        state.PauseTiming();
        bench.ctx.destroy(body);
        bench.ctx.update_layout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PropertyForm100Rows)->Unit(benchmark::kMicrosecond);

// A 12-component path in pills: the segments replaced and the bar scrolled
// to its end.
void BM_BreadcrumbRebuild12(benchmark::State& state) {
    FormsBench bench;
    ui2::BreadcrumbConfig config;
    config.width = ui2::Size::fixed(360.0f);
    config.style = ui2::BreadcrumbStyle::Pills;
    config.overflow = ui2::BreadcrumbOverflow::Scroll;
    config.items.push_back({"/", true});
    for (int i = 0; i < 11; ++i) config.items.push_back({"folder" + std::to_string(i), true});
    ui2::BreadcrumbResult bar = ui2::breadcrumb_bar(bench.ctx, bench.root, config, {});
    for (auto _ : state) {
        ui2::rebuild_breadcrumb_segments(bench.ctx, bar, config, {});
        benchmark::DoNotOptimize(bar.segment_ids.data());
    }
}
BENCHMARK(BM_BreadcrumbRebuild12)->Unit(benchmark::kMicrosecond);

// Opening a confirm dialog with title and message, laid out, then closed.
void BM_ConfirmDialogOpenClose(benchmark::State& state) {
    FormsBench bench;
    ui2::ConfirmDialogConfig config;
    config.title = "Overwrite?";
    config.message = "File already exists. Overwrite?";
    for (auto _ : state) {
        const ui2::ConfirmDialogResult d = ui2::open_confirm_dialog(bench.ctx, config, {});
        bench.ctx.update_layout();
        ui2::close_confirm_dialog(bench.ctx, d.modal);
        bench.ctx.update_layout();
    }
}
BENCHMARK(BM_ConfirmDialogOpenClose)->Unit(benchmark::kMicrosecond);

}  // namespace
