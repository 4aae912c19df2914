#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bootstrap/icon_registry.hpp"
#include "ui2/assets/asset_path.hpp"

namespace {

namespace icons = app::icons;

// Numbered textures and no GPU: the page build is measured without its upload.
class NullFactory final : public ui2::ITextureFactory {
public:
    ui2::TextureHandle create_texture(const ui2::assets::ImageData&) override { return {++count_, 1}; }
    void destroy_texture(ui2::TextureHandle) override {}
    std::uint32_t created() const { return count_; }

private:
    std::uint32_t count_ = 0;
};

std::vector<std::string> shipped_icon_names() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ui2::assets::asset_path("icons"), error)) {
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One raster of every shipped icon at a size, with the stroke rewrite and
// its border retries.
void BM_IconRaster(benchmark::State& state) {
    const int px = static_cast<int>(state.range(0));
    NullFactory factory;
    icons::IconRegistry registry(factory, ui2::assets::asset_path("icons"), 512);
    std::vector<std::uint32_t> ids;
    for (const std::string& name : shipped_icon_names()) ids.push_back(registry.find_icon(name));
    if (ids.empty()) {
        state.SkipWithError("no icons beside the program");
        return;
    }
    for (auto _ : state) {
        for (const std::uint32_t id : ids) benchmark::DoNotOptimize(registry.rasterize_icon(id, px));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
    state.counters["icons"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_IconRaster)->Arg(16)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

// One frame's packing: four new rasters into a page that already holds
// others, with the evictions a full budget asks for.
void BM_PackPending4(benchmark::State& state) {
    NullFactory factory;
    icons::IconRegistry registry(factory, ui2::assets::asset_path("icons"), 512);
    std::vector<std::pair<std::uint32_t, int>> asks;
    for (const std::string& name : shipped_icon_names()) {
        for (const int size : {12, 16, 20, 24, 32, 40, 48}) asks.emplace_back(registry.find_icon(name), size);
    }
    if (asks.empty()) {
        state.SkipWithError("no icons beside the program");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t queued = 0, tried = 0; queued < 4 && tried < asks.size(); ++tried) {
            const auto& [id, size] = asks[next++ % asks.size()];
            if (registry.icon_image(id, size).state != ui2::IconState::AtlasRegion) ++queued;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(registry.pack_pending(4));
    }
    state.counters["used_area"] = static_cast<double>(registry.used_area());
}
BENCHMARK(BM_PackPending4)->Unit(benchmark::kMicrosecond);

// A change of the display scale drops every image; the window then asks
// for the same icons again and the frame work packs them `limit` at a time.
// Per change: the rasters made again, the page builds and the frames until
// every icon is back.
void BM_ScaleChangeChurn(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    NullFactory factory;
    icons::IconRegistry registry(factory, ui2::assets::asset_path("icons"), 512);
    std::vector<std::pair<std::uint32_t, int>> asks;
    for (const std::string& name : shipped_icon_names()) {
        for (const int size : {14, 16, 18, 22}) asks.emplace_back(registry.find_icon(name), size);
    }
    if (asks.empty()) {
        state.SkipWithError("no icons beside the program");
        return;
    }
    const auto settle = [&] {
        int frames = 0;
        for (;;) {
            for (const auto& [id, size] : asks) registry.icon_image(id, size);
            if (registry.pending_count() == 0) return frames;
            registry.pack_pending(limit);
            ++frames;
        }
    };
    settle();
    bool doubled = false;
    std::int64_t frames = 0;
    std::uint32_t pages = 0;
    for (auto _ : state) {
        doubled = !doubled;
        const std::uint32_t pages_before = factory.created();
        registry.set_scale(doubled ? 2.0f : 1.0f);
        frames += settle();
        pages += factory.created() - pages_before;
    }
    const double changes = static_cast<double>(state.iterations());
    state.counters["rasters"] = static_cast<double>(registry.entry_count());
    state.counters["frames"] = static_cast<double>(frames) / changes;
    state.counters["page_builds"] = static_cast<double>(pages) / changes;
}
BENCHMARK(BM_ScaleChangeChurn)->Arg(4)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

std::string generated_name(int i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'b');
    return name;
}

// A registry over n generated 12-pixel icons, all packed.
struct FullPage {
    explicit FullPage(int n)
        : folder(std::filesystem::temp_directory_path() / ("korvane-bench-icons-" + std::to_string(n))),
          registry(factory, (std::filesystem::create_directories(folder), folder.string()), 2048) {
        for (int i = 0; i < n; ++i) {
            std::ofstream(folder / (generated_name(i) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12"><rect width="6" height="6"/></svg>)";
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t id = registry.find_icon(generated_name(i));
            registry.icon_image(id, 12);
            keys.push_back(icons::IconRegistry::icon_key(id, 12));
        }
        registry.pack_pending(n);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    NullFactory factory;
    icons::IconRegistry registry;
    std::vector<std::uint64_t> keys;  // in packing order: the last are the most recent
};

FullPage& full_page(int n) {
    static std::map<int, std::unique_ptr<FullPage>> pages;
    std::unique_ptr<FullPage>& page = pages[n];
    if (!page) page = std::make_unique<FullPage>(n);
    return *page;
}

// Room for four images when every other one is kept: the walk passes
// n - 4 kept entries from the cold end to the four it may evict. The time
// per call grows with n, not with n squared.
void BM_MakeRoomPastKeptEntries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FullPage& page = full_page(n);
    icons::IconRegistry& registry = page.registry;
    if (registry.entry_count() != static_cast<std::size_t>(n)) {
        state.SkipWithError("the page did not take every image");
        return;
    }
    const std::vector<std::uint64_t> kept(page.keys.begin(), page.keys.end() - 4);
    const int freed = 4 * 12 * 12;
    for (auto _ : state) {
        const int area = registry.capacity() - registry.used_area() + freed;
        benchmark::DoNotOptimize(registry.make_room(area, kept.data(), kept.size()));
        state.PauseTiming();
        for (auto key = page.keys.end() - 4; key != page.keys.end(); ++key) {
            registry.icon_image(static_cast<std::uint32_t>(*key >> 32), 12);
        }
        registry.pack_pending(4);
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(registry.entry_count());
    state.SetComplexityN(n);
}
BENCHMARK(BM_MakeRoomPastKeptEntries)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
