// The file dialog over a folder of many entries in memory: opening the
// folder (listing, the file-type filter, the sort and the first bind of the
// rows) and one frame of the list (layout, the dialog's update and drawing
// with text) at rest and while it scrolls, on a backend that only counts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../tests/components/fake_file_system.hpp"
#include "counting_backend.hpp"
#include "static_glyphs.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/components/file_dialog.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace {

constexpr glm::vec2 kWindow{1280.0f, 800.0f};
const std::string kBig = "/big";

struct DialogBench {
    explicit DialogBench(int entries)
        : engine(fonts), text(fonts, engine, glyphs), renderer(backend, nullptr, services()) {
        ui2::install_layout_pass(ctx);
        ui2::install_render_command_collection(ctx);
        ctx.set_viewport_size(kWindow);
        ui2::UITheme theme;
        theme.ui_font.regular = fonts.load_font_file(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"));
        ui2::set_context_theme(ctx, theme);

        // A tenth folders; files of three kinds, the filter keeps one.
        std::mt19937 rng(7);
        std::vector<ui2::fs::DirectoryEntry> listing;
        listing.reserve(static_cast<std::size_t>(entries));
        const char* kinds[] = {".txt", ".md", ".yaml"};
        for (int i = 0; i < entries; ++i) {
            std::string name = "entry_" + std::to_string(rng() % 10000000);
            if (i % 10 == 0) {
                listing.push_back(ui2_test::dir_entry(std::move(name), 1700000000 + rng() % 10000000));
            } else {
                listing.push_back(ui2_test::file_entry(name + kinds[rng() % 3], rng() % 10000000,
                                                       1700000000 + rng() % 10000000));
            }
        }
        fs.add_dir(kBig, std::move(listing));
        fs.add_dir("/", {ui2_test::dir_entry("big")});

        ui2::FileDialogConfig config;
        config.start_dir = "/";
        config.width = 1000.0f;
        config.height = 700.0f;
        config.filters = {{"Text", ".txt"}, {"All", ""}};
        id = ui2::open_file_dialog(ctx, fs, config, {});
        for (int i = 0; i < 3; ++i) frame();
    }

    ui2::TextServices services() { return ui2::TextServices{&text, &fonts, &engine, &glyphs}; }
    ui2::internal::FileDialogInternalState& state() { return *ui2::internal::find_file_dialog_state(ctx, id); }

    void frame() {
        ui2::InputState s;
        s.frame_time = 1.0f / 60.0f;
        ctx.update_layout();
        ui2::update_file_dialogs(ctx, s, keys);
        keys.begin_frame();
        renderer.render(ctx, kWindow, nullptr);
    }
    // As a double click on a folder does: list it, filter, sort, bind.
    void open(const std::string& path) {
        state().state.navigate_to(path, fs);
        ui2::internal::refresh_view(ctx, id);
        frame();
    }

    ui2_test::FakeFileSystem fs;
    ui2::input::Input keys;
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine;
    ui2_bench::StaticGlyphs glyphs;
    ui2::text::TextRenderer text;
    ui2_bench::CountingBackend backend;
    ui2::UIRenderer renderer;
    ui2::UIContext ctx;
    uint32_t id = 0;
};

// Opening a folder of state.range(0) entries and its first frame.
void BM_FileDialogOpenFolder(benchmark::State& state) {
    DialogBench bench(static_cast<int>(state.range(0)));
    std::size_t shown = 0;
    for (auto _ : state) {
        bench.open(kBig);
        state.PauseTiming();
        shown = bench.state().state.entries.size();
        bench.open("/");
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FileDialogOpenFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A frame of a list of 100,000 entries at rest.
void BM_FileDialogFrameIdle(benchmark::State& state) {
    DialogBench bench(100000);
    bench.open(kBig);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_FileDialogFrameIdle)->Unit(benchmark::kMicrosecond);

// A frame of a list of 100,000 entries scrolling by three rows.
void BM_FileDialogFrameScrolling(benchmark::State& state) {
    DialogBench bench(100000);
    bench.open(kBig);
    const uint32_t list = bench.state().file_list_id;
    float y = 0.0f;
    for (auto _ : state) {
        y += 3.0f * 28.0f;
        if (y > 1000000.0f) y = 0.0f;
        ui2::set_scroll_offset(bench.ctx, list, {0.0f, y});
        bench.frame();
    }
}
BENCHMARK(BM_FileDialogFrameScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
