#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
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

}  // namespace
