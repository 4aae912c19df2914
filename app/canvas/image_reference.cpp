/*
 * Draws the images a diagram refers to, scaled to fit their boxes and centred in them. A reference
 * is resolved to a path and looked up in the app's async loader; a path the loader does not know
 * yet is requested and drawn by a later repaint. The drawer closure asks for that repaint while
 * the load is running. The loader is built here too, with a reader that its read function shares.
 */
#include "app/canvas/image_reference.hpp"

#include <algorithm>
#include <string>

#include "app/preview/image_assets.hpp"
#include "app/preview/markdown_image_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"

namespace app {

using diagram::render::ImageDrawResult;

// The smaller of the two ratios keeps the whole image visible. A 200 by 100 image in a 100 by 100
// box at the origin gets k 0.5, so it is 100 by 50 and starts at y 25.
ui2::Rect fit_image_rect(const ui2::Rect& box, glm::vec2 image_size) {
    // The negated comparisons also catch NaN, and no division by zero can follow.
    if (!(image_size.x > 0.0f) || !(image_size.y > 0.0f)) return box;
    const float k = std::min(box.height / image_size.y, box.width / image_size.x);
    const float width = image_size.x * k;
    const float height = image_size.y * k;
    return {box.x + (box.width - width) * 0.5f, box.y + (box.height - height) * 0.5f, width, height};
}

glm::vec2 fit_image_origin(const ui2::Rect& box, glm::vec2 image_size) {
    const ui2::Rect fitted = fit_image_rect(box, image_size);
    return {fitted.x, fitted.y};
}

void draw_image_fitted(ui2::IUIRenderContext& context, ui2::TextureHandle texture, const ui2::Rect& box, int z,
                       glm::vec2 image_size) {
    context.draw_textured_rect(texture, fit_image_rect(box, image_size), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f),
                               glm::vec4(1.0f), z);
}

ImageDrawResult draw_cached_image(ui2::AsyncImageLoader& loader, ui2::IUIRenderContext& context, std::string_view path,
                                  const ui2::Rect& box, int z) {
    // A pending path reports unavailable, not loading, and is not requested a second time.
    if (path.empty() || loader.is_pending(path)) return ImageDrawResult::unavailable;
    if (const std::optional<ui2::AsyncImageLoader::TextureInfo> image = loader.lookup(path)) {
        if (!image->texture.valid()) return ImageDrawResult::unavailable;
        draw_image_fitted(context, image->texture, box, z,
                          {static_cast<float>(image->width), static_cast<float>(image->height)});
        return ImageDrawResult::drawn;
    }
    // A failed path is not requested again; otherwise each repaint would start a new load.
    if (loader.has_failed(path)) return ImageDrawResult::unavailable;
    loader.request_texture(path);
    return ImageDrawResult::loading;
}

ImageDrawResult draw_document_image(const AppState& app, ui2::IUIRenderContext& context, std::string_view reference,
                                    const ui2::Rect& box, int z) {
    if (!app.image_loader) return ImageDrawResult::unavailable;
    const std::string path = resolve_asset_path(app, reference);
    if (path.empty()) return ImageDrawResult::unavailable;
    return draw_cached_image(*app.image_loader, context, path, box, z);
}

// The closure holds a reference to app, so app has to outlive it.
diagram::render::LabelImageRenderer make_document_image_drawer(const AppState& app) {
    return [&app](ui2::IUIRenderContext& context, std::string_view reference, const ui2::Rect& box, int z) {
        const ImageDrawResult drawn = draw_document_image(app, context, reference, box, z);
        // Loading is returned just by the call that starts the request. Later calls get
        // unavailable for pending and failed paths alike, so the loader is asked again: a pending
        // path keeps the repaints coming, a failed one lets them stop.
        if (drawn == ImageDrawResult::loading ||
            (drawn == ImageDrawResult::unavailable && app.image_loader &&
             app.image_loader->is_pending(resolve_asset_path(app, reference))))
            app.render_cache.repaint_wanted = true;
        return drawn;
    };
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
