#pragma once

#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "diagram/render/text_carrier.hpp"
#include "ui2/render_context/render_context.hpp"

namespace ui2 {
class AsyncImageLoader;
class ITextureFactory;
}  // namespace ui2

namespace app {

// The picture fitted into the box: its proportions kept, touching two
// opposite sides and centred on the other axis. An image without a size
// fills the box.
ui2::Rect fit_image_rect(const ui2::Rect& box, glm::vec2 image_size);
glm::vec2 fit_image_origin(const ui2::Rect& box, glm::vec2 image_size);
void draw_image_fitted(ui2::IUIRenderContext& context, ui2::TextureHandle texture, const ui2::Rect& box, int z,
                       glm::vec2 image_size);

// Draws the loader's picture of a resolved path fitted into the box (drawn),
// or asks the loader for it the first time (loading); unavailable while it
// loads and when it failed.
diagram::render::ImageDrawResult draw_cached_image(ui2::AsyncImageLoader& loader, ui2::IUIRenderContext& context,
                                                   std::string_view path, const ui2::Rect& box, int z);

// A document's image reference through the application's image loader;
// unavailable without a loader or for a reference that does not resolve
// inside the project or the document's folder.
diagram::render::ImageDrawResult draw_document_image(const AppState& app, ui2::IUIRenderContext& context,
                                                     std::string_view reference, const ui2::Rect& box, int z);

// The canvas's own image drawer: draw_document_image over the state. While
// an image is on its way the render cache asks for another frame.
diagram::render::LabelImageRenderer make_document_image_drawer(const AppState& app);

// An image cache over the factory that reads through a Markdown image reader
// of its own: local files, data URIs and web images, on two workers. The
// factory must outlive it.
std::unique_ptr<ui2::AsyncImageLoader> make_image_loader(ui2::ITextureFactory& factory);

}  // namespace app
