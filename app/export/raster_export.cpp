/*
 * Draws the active diagram into an offscreen GL texture and turns the pixels into a PNG.
 * render_diagram_png calls render_diagram_to_pixels, which takes its dimensions from
 * raster_export_size, paints with icons and images held for this one export, reads the pixels back
 * and passes them to unpremultiply_and_flip before encoding. The window's render backend is
 * borrowed for the drawing, so its own frame must be closed and its scale, size and viewport are
 * set back afterwards. Web images are waited for on the calling thread, so an export can block.
 */
#include "app/export/raster_export.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "app/bootstrap/icon_registry.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/export/native_image_io.hpp"
#include "app/export/png_encode.hpp"
#include "app/export/raster_opacity_layers.hpp"
#include "app/export/texture_registry_factory.hpp"
#include "app/preview/image_assets.hpp"
#include "app/preview/markdown_image_provider.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/core/log.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app::export_utils {

namespace gles2 = ui2::infra::gles2;

namespace {

using diagram::render::ImageDrawResult;

// A drawer that cannot wait treats an image still loading as unavailable.
ImageDrawResult drawn_or_unavailable(ImageDrawResult result) noexcept {
    return result == ImageDrawResult::drawn ? ImageDrawResult::drawn : ImageDrawResult::unavailable;
}

// Margin on each side in diagram units, added before scaling: content 100 wide becomes (100 + 2 *
// 20) * 2 = 280 pixels.
constexpr double kMargin = 20.0;
constexpr double kPixelsPerUnit = 2.0;

// The icons one export draws: names resolved by the application's icon
// registry, or by one of the export's own over the shipped icons when the
// application has none; each icon rasterised once per size bucket into a
// texture of its own.
class ExportIcons final : public ui2::IIconProvider {
public:
    // Both the registry and the textures made here use the same factory, which must outlive this
    // object because the destructor hands the textures back to it.
    ExportIcons(AppState& app, ui2::ITextureFactory& factory) : factory_(factory) {
        registry_ = app.icon_registry;
        if (registry_ == nullptr) {
            own_registry_.emplace(factory, ui2::assets::asset_path("icons"), 512);
            registry_ = &*own_registry_;
        }
    }
    ~ExportIcons() override {
        for (const auto& [key, texture] : textures_) {
            if (texture.valid()) factory_.destroy_texture(texture);
        }
    }
    // A copy would destroy the same textures twice, and its registry_ could point into the other
    // object's own_registry_.
    ExportIcons(const ExportIcons&) = delete;
    ExportIcons& operator=(const ExportIcons&) = delete;

    std::uint32_t find_icon(std::string_view name) override { return registry_->find_icon(name); }

    ui2::IconImage icon_image(std::uint32_t id, int size) override {
        const int bucket = icons::snap_icon_size(size);
        if (id == 0 || bucket <= 0) return {};
        // The entry is made before rasterising, so a failed icon leaves an invalid handle behind
        // and is not tried again during this export.
        auto [it, inserted] = textures_.try_emplace({id, bucket});
        if (inserted) {
            const ui2::assets::DecodeResult raster = registry_->rasterize_icon(id, bucket);
            if (raster.ok) it->second = factory_.create_texture(raster.image);
        }
        if (!it->second.valid()) return {};
        ui2::IconImage image;
        image.state = ui2::IconState::AtlasRegion;
        // Reports the bucket's size and not the requested one, since the texture was rasterised at
        // the bucket's size.
        image.size = static_cast<float>(bucket);
        image.texture = it->second;
        return image;
    }

private:
    ui2::ITextureFactory& factory_;
    icons::IconRegistry* registry_ = nullptr;
    // Filled only when the application has no registry; registry_ then points into it.
    std::optional<icons::IconRegistry> own_registry_;
    std::map<std::pair<std::uint32_t, int>, ui2::TextureHandle> textures_;
};

// Textures of the images one export draws, read and decoded on first use.
// Web images come from the application's image cache when it has them, else
// they are fetched for the export and waited for within the reader's limits.
class ExportImages {
public:
    ExportImages(AppState& app, ui2::ITextureFactory& factory) : app_(app), factory_(factory) {}
    ~ExportImages() {
        // The web images' textures go with their cache.
        web_.reset();
        for (auto& [path, entry] : cache_) {
            if (entry.texture.valid()) factory_.destroy_texture(entry.texture);
        }
    }
    ExportImages(const ExportImages&) = delete;
    ExportImages& operator=(const ExportImages&) = delete;

    // Drawn or unavailable; never loading.
    ImageDrawResult draw(ui2::IUIRenderContext& context, std::string_view reference, const ui2::Rect& target, int z) {
        const std::string path = resolve_asset_path(app_, reference);
        if (path.empty()) return ImageDrawResult::unavailable;
        if (is_remote_image_reference(path)) return draw_web(context, path, target, z);
        // Keyed by the resolved path, so references that resolve to the same file share one
        // texture. A failed load is kept as an invalid texture, and the file is not read again.
        auto [it, inserted] = cache_.try_emplace(path);
        if (inserted) it->second = load(path);
        const Entry& entry = it->second;
        if (!entry.texture.valid()) return ImageDrawResult::unavailable;
        draw_image_fitted(context, entry.texture, target, z, entry.natural_size);
        return ImageDrawResult::drawn;
    }

private:
    struct Entry {
        ui2::TextureHandle texture{};
        // Display size of the decoded image, passed to draw_image_fitted along with the target
        // rectangle.
        glm::vec2 natural_size{0.0f, 0.0f};
    };

    // Longer than the reader's own connect and transfer limits, so that the
    // reader answers first.
    static constexpr auto kLongestWait =
        std::chrono::milliseconds(NativeImageIo::connect_timeout_ms + NativeImageIo::transfer_timeout_ms + 5000);

    // Tries the application's loader first, then this export's own. A painter cannot come back for
    // an image later, so one that is still loading is waited for here, and the picture is drawn
    // before the call returns.
    ImageDrawResult draw_web(ui2::IUIRenderContext& context, const std::string& url, const ui2::Rect& target, int z) {
        if (app_.image_loader && app_.image_loader->is_ready(url)) {
            return drawn_or_unavailable(draw_cached_image(*app_.image_loader, context, url, target, z));
        }
        // An address that failed or timed out is not waited for again, so a diagram that repeats a
        // dead image pays for the wait once.
        if (given_up_.contains(url)) return ImageDrawResult::unavailable;
        if (!web_) web_ = make_image_loader(factory_);
        // Any result but loading is final and needs no wait.
        if (const ImageDrawResult first = draw_cached_image(*web_, context, url, target, z);
            first != ImageDrawResult::loading)
            return first;
        // A steady clock keeps the deadline right if the system time changes during the wait.
        const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
        while (!web_->is_ready(url) && !web_->has_failed(url) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // web_ belongs to this export alone and this thread is busy here, so the loop has to
            // process the completions itself.
            web_->process_completions();
        }
        if (!web_->is_ready(url)) {
            given_up_.insert(url);
            ui2::log::write_line(ui2::log::Level::Warn, "PNG export: image {} not drawn: {}", url,
                                 web_->has_failed(url) ? web_->error_message(url) : std::string("timed out"));
            return ImageDrawResult::unavailable;
        }
        return drawn_or_unavailable(draw_cached_image(*web_, context, url, target, z));
    }

    // The application's reader, or one of this export's own.
    const ui2::assets::IAssetProvider& reader() {
        if (app_.image_provider) return *app_.image_provider;
        if (!own_reader_) own_reader_ = std::make_unique<MarkdownImageAssetProvider>();
        return *own_reader_;
    }

    // Returns an entry with an invalid texture when the file cannot be read, is empty or does not
    // decode; draw reports that as unavailable.
    Entry load(const std::string& path) {
        Entry entry;
        const ui2::assets::ReadResult read = reader().read_binary(path);
        if (read.status != ui2::assets::ReadStatus::read || read.bytes.empty()) return entry;
        const ui2::assets::DecodeResult decoded =
            ui2::assets::decode_image(read.bytes.data(), read.bytes.size(), path, ui2::assets::SvgRasterOptions{2.0f, 4096});
        if (!decoded.ok) return entry;
        entry.texture = factory_.create_texture(decoded.image);
        entry.natural_size = {static_cast<float>(decoded.image.display_width()),
                              static_cast<float>(decoded.image.display_height())};
        return entry;
    }

    AppState& app_;
    ui2::ITextureFactory& factory_;
    std::unique_ptr<MarkdownImageAssetProvider> own_reader_;
    std::unordered_map<std::string, Entry> cache_;
    // Made at the first web image that the application's loader does not have ready, so other
    // exports never create a loader.
    std::unique_ptr<ui2::AsyncImageLoader> web_;
    std::unordered_set<std::string> given_up_;
};

// Needs a current GL context. Returns an image without pixels when there is nothing to draw or the
// export cannot start; each of those returns comes before the backend is changed, so they have
// nothing to restore. drawable_size is the window's size in pixels, to which the viewport is set
// back at the end.
RasterImage render_diagram_to_pixels(AppState& app, gles2::GLES2RenderBackend& backend,
                                     gles2::GLES2TextureRegistry& registry, const ui2::TextServices& text,
                                     glm::ivec2 drawable_size) {
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    if (!bounds) return {};
    GLint max_texture_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
    const RasterSize size = raster_export_size(bounds->size, max_texture_size);
    if (!size.error.empty()) {
        ui2::log::write_line(ui2::log::Level::Warn, "PNG export: {}", size.error);
        return {};
    }
    if (size.width <= 0 || size.height <= 0) return {};
    // The export opens and closes a frame of its own on the same backend, which cannot be nested
    // in the window's frame.
    if (backend.frame_open()) {
        ui2::log::write_line(ui2::log::Level::Error, "PNG export: the window's frame is still open");
        return {};
    }
    const int w = size.width, h = size.height;
    gles2::GLES2RenderTarget target(registry);
    target.resize(w, h);
    if (target.framebuffer() == 0) return {};

    target.bind();
    // The scale is the one setting read back for later; size and viewport are restored from
    // drawable_size. It is set to 1 because size.scale already holds the whole enlargement.
    const float window_scale = backend.dpi_scale();
    backend.set_dpi_scale(1.0f);
    glViewport(0, 0, w, h);
    backend.set_framebuffer_size(w, h);
    backend.set_viewport(0, 0, w, h);

    RasterImage image;
    {
        // The factory comes first in this block so that it outlives the icons and images that
        // destroy their textures through it. The block ends after the pixels are read, so no
        // texture goes while the frame still needs it.
        TextureRegistryFactory own_factory(registry);
        ui2::ITextureFactory& factory = app.texture_factory != nullptr ? *app.texture_factory : own_factory;
        ExportIcons icons(app, factory);
        ui2::text::IFontResolver* fonts = app.fonts.get();
        ui2::OffscreenRenderContext context(backend, text, &icons, fonts);
        ExportImages images(app, factory);
        RasterOpacityLayers layers(registry, text, app, &icons);

        backend.begin_frame();
        // Alpha gets its own factors so that coverage adds up properly on a transparent target.
        // Red at alpha 0.5 over nothing gives colour 0.5 and alpha 0.5; with the colour factors
        // alpha would be 0.25. The colours end up multiplied by alpha, which
        // unpremultiply_and_flip undoes.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // glClear obeys the scissor rectangle, so one left over from earlier drawing would leave
        // part of the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        gles2::GLES2RenderTarget::clear(0.0f, 0.0f, 0.0f, 0.0f);

        // Moves the content's top-left corner to the margin. With a minimum x of 100 and scale 2
        // the offset is (20 - 100) * 2 = -160, so x = 100 lands at 200 - 160 = 40 pixels, which is
        // the margin of 20 units.
        const glm::vec2 offset = (glm::vec2(static_cast<float>(kMargin)) - bounds->min) * size.scale;
        const diagram::render::RenderViewport viewport =
            diagram::render::make_export_viewport(context, offset, size.scale);
        const diagram::render::LabelImageRenderer drawer = [&images](ui2::IUIRenderContext& into,
                                                                     std::string_view reference,
                                                                     const ui2::Rect& rect, int z) {
            return images.draw(into, reference, rect, z);
        };
        // The options receive the addresses of drawer and layers, so both must stay alive until
        // painting is done.
        const RenderOptions options = export_render_options(&drawer, &layers);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        layers.begin_pass({0.0f, 0.0f}, {fw, fh}, 1.0f);
        paint_diagram_canvas(app, context, viewport, {0.0f, 0.0f, fw, fh}, 0, {-1.0f, -1.0f}, options);
        // Has to come before end_frame, while the frame is still open, and after all painting.
        layers.composite_layers();
        backend.end_frame();

        // Widened before multiplying, because the product of two int sides and 4 could overflow an
        // int.
        image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Reads from the bound framebuffer, hence after end_frame and before unbind. GL delivers
        // the bottom row first, which is why the rows are flipped below.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        target.unbind();
    }
    unpremultiply_and_flip(image.pixels, w, h);
    image.width = w;
    image.height = h;

    backend.set_dpi_scale(window_scale);
    backend.set_framebuffer_size(drawable_size.x, drawable_size.y);
    backend.set_viewport(0, 0, drawable_size.x, drawable_size.y);
    glViewport(0, 0, drawable_size.x, drawable_size.y);
    target.release();
    return image;
}

}  // namespace

// Has three outcomes: an error text, a default size without error when the content has no area, or
// the pixel size with its scale. Content of 300 x 100 gives 680 x 280 at scale 2; with a texture
// limit of 340 it becomes 340 x 140 at scale 1.
RasterSize raster_export_size(glm::vec2 content_size, std::int32_t max_texture_size) {
    RasterSize size;
    if (!std::isfinite(content_size.x) || !std::isfinite(content_size.y)) {
        size.error = "the diagram's bounds are not finite";
        return size;
    }
    if (!(content_size.x > 0.0f) || !(content_size.y > 0.0f)) return size;
    // In double: the float sum can overflow and the int conversion would.
    double width = std::ceil((double{content_size.x} + 2 * kMargin) * kPixelsPerUnit);
    double height = std::ceil((double{content_size.y} + 2 * kMargin) * kPixelsPerUnit);
    double scale = kPixelsPerUnit;
    const double larger = std::max(width, height);
    // A limit of 0 or less means no limit.
    if (max_texture_size > 0 && larger > max_texture_size) {
        const double limit = max_texture_size;
        scale = kPixelsPerUnit * limit / larger;
        // Multiplied before dividing, so that the larger side lands on the limit exactly.
        width = std::max(1.0, std::trunc(width * limit / larger));
        height = std::max(1.0, std::trunc(height * limit / larger));
    }
    constexpr double kMaxSide = std::numeric_limits<std::int32_t>::max();
    // Tested after shrinking and still in double, so the conversions to int32 below stay in range.
    // The byte count assumes 4 bytes per pixel.
    if (width > kMaxSide || height > kMaxSide || width * height * 4.0 > static_cast<double>(kMaxRasterBytes)) {
        char text[96];
        // Sides near the float maximum print as 39 digits each; snprintf cuts the text to fit the
        // buffer.
        std::snprintf(text, sizeof text, "the diagram is too large to render (%.0f x %.0f pixels)", width, height);
        size.error = text;
        return size;
    }
    size.width = static_cast<std::int32_t>(width);
    size.height = static_cast<std::int32_t>(height);
    size.scale = static_cast<float>(scale);
    return size;
}

// Leaves the buffer untouched when a side is not positive or the size is not width * height * 4,
// since the loops below index by those values.
void unpremultiply_and_flip(std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return;
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    if (rgba.size() != row * static_cast<std::size_t>(height)) return;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Alpha 0 would divide by zero, and alpha 255 would change nothing.
        if (a == 0 || a == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to the nearest value: colour 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. A colour above its alpha would pass 255, for example 130 at 128 gives
            // 259, so the result is capped.
            rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
        }
    }
    std::vector<std::uint8_t> scratch(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // row stays.
    for (std::int32_t y = 0; y < height / 2; ++y) {
        std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(top, top + row, scratch.begin());
        std::copy(bottom, bottom + row, top);
        std::copy(scratch.begin(), scratch.end(), bottom);
    }
}

std::vector<std::uint8_t> render_diagram_png(AppState& app, gles2::GLES2RenderBackend& backend,
                                             gles2::GLES2TextureRegistry& registry, const ui2::TextServices& text,
                                             glm::ivec2 drawable_size) {
    RasterImage image = render_diagram_to_pixels(app, backend, registry, text, drawable_size);
    // Each failure in render_diagram_to_pixels arrives as an empty pixel list and becomes an empty
    // result here; the reason, where there is one, is only in the log.
    if (image.pixels.empty()) return {};
    ui2::assets::ImageData data;
    data.width = image.width;
    data.height = image.height;
    data.pixels = std::move(image.pixels);
    return encode_png(data);
}

}  // namespace app::export_utils
