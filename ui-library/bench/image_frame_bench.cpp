// The per-frame image work of a window: telling the loader which textures
// are shown, and stepping fades and animated images.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui2/assets/async_image_loader.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/components/image.hpp"
#include "ui2/core/context.hpp"

namespace {

class CountingFactory : public ui2::ITextureFactory {
public:
    ui2::TextureHandle create_texture(const ui2::assets::ImageData&) override { return {next_++, 1}; }
    void destroy_texture(ui2::TextureHandle) override {}

private:
    uint32_t next_ = 1;
};

// A loader whose reads never finish: nothing completes while measuring.
std::unique_ptr<ui2::AsyncImageLoader> idle_loader(ui2::ITextureFactory& factory) {
    return std::make_unique<ui2::AsyncImageLoader>(
        factory, nullptr, 0, [](std::string, ui2::AsyncImageLoader::ReadCompletion) {},
        ui2::assets::SvgRasterOptions{}, ui2::AsyncImageLoader::WakeFunction{});
}

// n still images, as a long document preview shows them.
void BM_IdleImageLoaderFrame(benchmark::State& state) {
    ui2::UIContext ctx;
    CountingFactory factory;
    auto loader = idle_loader(factory);
    const ui2::ElementId root = ctx.create("root", 0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ui2::ImageConfig config;
        config.texture = ui2::TextureHandle{static_cast<uint32_t>(i + 1000), 1};
        ui2::create_image(ctx, config, root);
    }
    for (auto _ : state) {
        ui2::update_image_loads(ctx, *loader);
        ui2::tick_image_animations(ctx, 0.016f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_IdleImageLoaderFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// n looping animated images of four frames each.
void BM_TickAnimatedImages(benchmark::State& state) {
    ui2::UIContext ctx;
    CountingFactory factory;
    const ui2::ElementId root = ctx.create("root", 0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ui2::AnimatedImageData data;
        data.valid = true;
        for (int f = 0; f < 4; ++f) {
            ui2::assets::ImageData frame;
            frame.width = frame.height = 1;
            frame.pixels.assign(4, 0);
            data.frames.push_back(std::move(frame));
        }
        data.delays_ms = {40, 40, 40, 40};
        ui2::create_animated_image(ctx, factory, data, true, root);
    }
    for (auto _ : state) ui2::tick_image_animations(ctx, 0.016f);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_TickAnimatedImages)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
