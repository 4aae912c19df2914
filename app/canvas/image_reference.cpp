#include "app/canvas/image_reference.hpp"

#include "app/canvas/canvas_view.hpp"
#include "app/preview/markdown_image_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"

namespace app {

using diagram::render::ImageDrawResult;

ImageDrawResult draw_cached_image(ui2::AsyncImageLoader& cache, ui2::IUIRenderContext& context,
                                  std::string_view reference, const ui2::Rect& target, int z) {
    if (cache.is_ready(reference)) {
        const ui2::AsyncImageLoader::TextureEntry entry = cache.texture_info(reference);
        if (!entry.texture.valid()) return ImageDrawResult::unavailable;
        const glm::vec2 natural{static_cast<float>(entry.width), static_cast<float>(entry.height)};
        context.draw_textured_rect(entry.texture, fit_aspect_rect(target, natural), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f),
                                   glm::vec4(1.0f), z);
        return ImageDrawResult::drawn;
    }
    if (cache.has_failed(reference)) return ImageDrawResult::unavailable;
    cache.request_texture(reference);
    return ImageDrawResult::loading;
}

ImageDrawResult draw_image_reference(AppState& app, ui2::IUIRenderContext& context, std::string_view reference,
                                     const ui2::Rect& target, int z) {
    if (!app.image_loader) return ImageDrawResult::unavailable;
    return draw_cached_image(*app.image_loader, context, reference, target, z);
}

std::unique_ptr<ui2::AsyncImageLoader> make_image_loader(ui2::ITextureFactory& factory) {
    // The reader lives as long as the loader's read function.
    auto reader = std::make_shared<MarkdownImageAssetProvider>();
    auto read = [reader](std::string path, ui2::AsyncImageLoader::ReadCompletion completion) {
        reader->read_async(std::move(path), std::move(completion));
    };
    return std::make_unique<ui2::AsyncImageLoader>(factory, reader.get(), 2, std::move(read),
                                                   ui2::assets::SvgRasterOptions{2.0f, 4096},
                                                   ui2::AsyncImageLoader::WakeFunction{});
}

}  // namespace app
