// The per-frame cost of the built-in input processors in a window full of
// widgets that nobody touches, the list-box key walk, a theme lookup from deep
// in the tree, and log lines filtered out or written to a sink.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/log_message.hpp"
#include "ui2/components/context_menu_trigger.hpp"
#include "ui2/components/dropdown.hpp"
#include "ui2/components/dropdown_input.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

// Dropdowns and standalone list boxes side by side, none open or focused.
struct Window {
    Window(int dropdowns, int list_boxes) {
        app::set_min_log_level(app::kLogSilent);
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1920.0f, 1080.0f});
        for (int i = 0; i < dropdowns; ++i) {
            ui2::ElementBuilder b;
            b.name("dd" + std::to_string(i)).position({float(i % 10) * 130.0f, float(i / 10) * 30.0f});
            b.width(ui2::Size::fixed(120)).height(ui2::Size::fixed(24));
            b.dropdown({"one", "two", "three"}, 0, [](int, const std::string&) {});
            ids.push_back(ctx.create(std::move(b), 0));
        }
        const std::vector<std::string> items{"alpha", "beta", "gamma", "delta"};
        for (int i = 0; i < list_boxes; ++i) {
            ui2::ElementBuilder holder;
            holder.name("holder").width(ui2::Size::fixed(100)).height(ui2::Size::fixed(120));
            ui2::list_box(ctx, ctx.create(std::move(holder), 0), items, {}, {});
        }
        ctx.update_layout();
    }
    ~Window() { app::set_min_log_level(app::kLogDebug); }

    ui2::UIContext ctx;
    ui2::UIInput input;
    ui2::input::Input keys;
    std::vector<ui2::ElementId> ids;
};

// One frame of the processors as the UI system runs them, the pointer moving
// from one dropdown to the next and no key or button going down.
void BM_BuiltinProcessorsIdleFrame(benchmark::State& state) {
    Window w(200, 50);
    ui2::InputState s;
    std::size_t i = 0;
    for (auto _ : state) {
        s.previous_hit_element = s.hit_element;
        s.hit_element = w.ids[i++ % w.ids.size()];
        w.keys.begin_frame();
        ui2::dropdown_input::update_dropdown_focus(w.ctx, w.input);
        benchmark::DoNotOptimize(ui2::process_context_menu_request(w.ctx, s, false));
        ui2::dropdown_input::update_dropdown_pointer(w.ctx, s);
        benchmark::DoNotOptimize(ui2::dropdown_input::handle_dropdown_keys(w.ctx, s, w.keys));
        benchmark::DoNotOptimize(ui2::dropdown_input::handle_list_box_keys(w.ctx, s, w.keys));
        ui2::dropdown_input::update_dropdown_focus(w.ctx, w.input);
    }
}
BENCHMARK(BM_BuiltinProcessorsIdleFrame)->Unit(benchmark::kMicrosecond);

// Down pressed while no list box has focus: every list box is looked at.
void BM_ListBoxKeyWalk(benchmark::State& state) {
    Window w(0, static_cast<int>(state.range(0)));
    ui2::InputState s;
    for (auto _ : state) {
        w.keys.begin_frame();
        w.keys.set_key(ui2::input::Key::Down, true);
        w.keys.set_key(ui2::input::Key::Down, false);
        benchmark::DoNotOptimize(ui2::dropdown_input::handle_list_box_keys(w.ctx, s, w.keys));
    }
}
BENCHMARK(BM_ListBoxKeyWalk)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A theme provided at the root, asked for 63 levels below it.
void BM_ThemeForDeepElement(benchmark::State& state) {
    ui2::UIContext ctx;
    std::vector<ui2::ElementId> chain{ctx.create(ui2::Element{}, 0)};
    for (int d = 1; d < 64; ++d) chain.push_back(ctx.create(ui2::Element{}, chain.back()));
    ui2::UITheme theme;
    ui2::provide_theme(ctx, chain.front(), &theme);
    for (auto _ : state) benchmark::DoNotOptimize(&ui2::theme_for(ctx, chain.back()));
}
BENCHMARK(BM_ThemeForDeepElement);

// A warning below the minimum level, and one that reaches a sink.
void BM_LogLine(benchmark::State& state) {
    const bool written = state.range(0) != 0;
    std::size_t bytes = 0;
    app::set_log_sink([&bytes](int, const std::string& text) { bytes += text.size(); });
    app::set_min_log_level(written ? app::kLogDebug : app::kLogError);
    for (auto _ : state) {
        ui2::log::write_line(ui2::log::Level::Warn, "VirtualList: negative spacing {} clamped to 0 ({})", -2.5f,
                             "negative row gaps are not supported");
    }
    benchmark::DoNotOptimize(bytes);
    app::set_min_log_level(app::kLogDebug);
    app::set_log_sink({});
}
BENCHMARK(BM_LogLine)->Arg(0)->Arg(1);

}  // namespace
