#pragma once

#include <memory>
#include <string_view>

#include "app/app_state.hpp"
#include "diagram/render/text_carrier.hpp"
#include "ui2/render_context/render_context.hpp"

namespace ui2 {
class AsyncImageLoader;
class ITextureFactory;
}  // namespace ui2

namespace app {

// Draws the cache's texture for the reference fitted into target, or starts
// its load when the cache has not seen it (loading); unavailable when it
// failed to load.
diagram::render::ImageDrawResult draw_cached_image(ui2::AsyncImageLoader& cache, ui2::IUIRenderContext& context,
                                                   std::string_view reference, const ui2::Rect& target, int z);

// As draw_cached_image over the application's image cache; unavailable when
// it has none.
diagram::render::ImageDrawResult draw_image_reference(AppState& app, ui2::IUIRenderContext& context, std::string_view reference,
                         const ui2::Rect& target, int z);

// An image cache over the factory that reads through a Markdown image reader
// of its own: local files, data URIs and web images, on two workers. The
// factory must outlive it.
std::unique_ptr<ui2::AsyncImageLoader> make_image_loader(ui2::ITextureFactory& factory);

}  // namespace app
