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
#include "text_scene.hpp"
#include "ui2/components/file_dialog.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

constexpr glm::vec2 kWindow{1280.0f, 800.0f};
const std::string kBig = "/big";

struct DialogBench {
    explicit DialogBench(int entries) {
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

    ui2::internal::FileDialogInternalState& state() { return *ui2::internal::find_file_dialog_state(ctx, id); }

    void frame() {
        ui2::InputState s;
        s.frame_time = 1.0f / 60.0f;
        ctx.update_layout();
        ui2::update_file_dialogs(ctx, s, keys);
        keys.begin_frame();
        scene.render();
    }
    // As a double click on a folder does: list it, filter, sort, bind.
    void open(const std::string& path) {
        state().state.navigate_to(path, fs);
        ui2::internal::refresh_view(ctx, id);
        frame();
    }

    ui2_bench::TextScene scene{kWindow};
    ui2::UIContext& ctx = scene.ctx;
    ui2_test::FakeFileSystem fs;
    ui2::input::Input keys;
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
