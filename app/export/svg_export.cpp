#include "app/export/svg_export.hpp"

#include <array>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "app/canvas/canvas_view.hpp"
#include "app/export/export_file.hpp"
#include "app/export/png_encode.hpp"
#include "app/export/svg_render_context.hpp"
#include "app/preview/image_assets.hpp"
#include "app/preview/markdown_image_provider.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app::export_utils {

namespace {

constexpr float kMargin = 20.0f;

struct CachedImage {
    std::string href;  // empty: not drawn
    glm::vec2 natural_size{0.0f, 0.0f};
    bool has_size = false;
};

bool starts_with_bytes(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view prefix) {
    return bytes.size() >= offset + prefix.size() &&
           std::memcmp(bytes.data() + offset, prefix.data(), prefix.size()) == 0;
}

// The type of an image the SVG embeds as it is; empty for any other.
std::string_view embeddable_type(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 8 && starts_with_bytes(bytes, 0, "\x89PNG\r\n\x1a\n")) return "image/png";
    if (bytes.size() >= 3 && starts_with_bytes(bytes, 0, "\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.size() >= 6 && (starts_with_bytes(bytes, 0, "GIF87a") || starts_with_bytes(bytes, 0, "GIF89a"))) {
        return "image/gif";
    }
    if (bytes.size() >= 12 && starts_with_bytes(bytes, 0, "RIFF") && starts_with_bytes(bytes, 8, "WEBP")) {
        return "image/webp";
    }
    return {};
}

class ImageEmbedder {
public:
    ImageEmbedder(const AppState& app, bool embed_remote) : app_(app), embed_remote_(embed_remote) {}

    int draw(ui2::IUIRenderContext& context, std::string_view reference, const ui2::Rect& target, int z) {
        auto [it, inserted] = cache_.try_emplace(std::string(reference));
        if (inserted) it->second = load(reference);
        const CachedImage& image = it->second;
        if (image.href.empty()) return 2;
        const ui2::Rect rect = image.has_size ? fit_aspect_rect(target, image.natural_size) : target;
        if (auto* svg = dynamic_cast<SvgRenderContext*>(&context)) {
            svg->add_image(image.href, rect, z);
            return 0;
        }
        return 2;
    }

    const std::string& failure() const { return failure_; }

private:
    CachedImage load(std::string_view reference) {
        CachedImage image;
        const std::string resolved = resolve_asset_path(app_, reference);
        if (resolved.empty()) return image;
        const bool remote = is_remote_image_reference(resolved);
        if (remote && !embed_remote_) {
            image.href = resolved;
            return image;
        }
        std::string reason;
        const ui2::assets::ReadResult read = reader().read_binary(resolved);
        if (read.status != ui2::assets::ReadStatus::read) {
            reason = read.error;
        } else if (read.bytes.empty()) {
            reason = "empty image";
        } else if (const std::string_view type = embeddable_type(read.bytes); !type.empty()) {
            if (remote) {
                // Decoded in full: a remote header alone proves nothing.
                const ui2::assets::DecodeResult decoded =
                    ui2::assets::decode_raster_image(read.bytes.data(), read.bytes.size());
                if (!decoded.ok) {
                    reason = decoded.error.empty() ? "Unsupported or corrupted image data" : decoded.error;
                } else {
                    image.natural_size = {static_cast<float>(decoded.image.display_width()),
                                          static_cast<float>(decoded.image.display_height())};
                    image.has_size = true;
                }
            } else {
                const ui2::assets::ImageInfo info = ui2::assets::probe_image_size(read.bytes);
                if (!info.ok) return image;
                image.natural_size = {static_cast<float>(info.width), static_cast<float>(info.height)};
                image.has_size = true;
            }
            if (reason.empty()) {
                image.href = "data:" + std::string(type) + ";base64," +
                             ui2::assets::encode_base64(read.bytes.data(), read.bytes.size());
                return image;
            }
        } else {
            const ui2::assets::DecodeResult decoded =
                ui2::assets::decode_image(read.bytes.data(), read.bytes.size(), resolved, {2.0f, 4096});
            if (!decoded.ok) {
                reason = "unsupported or invalid image";
            } else if (const std::vector<std::uint8_t> png = encode_png(decoded.image); png.empty()) {
                reason = "PNG encoding failed";
            } else {
                image.href = "data:image/png;base64," + ui2::assets::encode_base64(png.data(), png.size());
                image.natural_size = {static_cast<float>(decoded.image.display_width()),
                                      static_cast<float>(decoded.image.display_height())};
                image.has_size = true;
                return image;
            }
        }
        if (remote && failure_.empty()) failure_ = "Cannot embed " + resolved + ": " + reason;
        return image;
    }

    // The application's reader, or one of this export's own, made on first need.
    const ui2::assets::IAssetProvider& reader() {
        if (app_.image_provider) return *app_.image_provider;
        if (!own_reader_) own_reader_ = std::make_unique<MarkdownImageAssetProvider>();
        return *own_reader_;
    }

    const AppState& app_;
    bool embed_remote_ = false;
    std::unique_ptr<MarkdownImageAssetProvider> own_reader_;
    std::unordered_map<std::string, CachedImage> cache_;
    std::string failure_;
};

}  // namespace

SvgExportResult export_diagram_to_svg_string(const AppState& app, bool embed_remote_images) {
    SvgExportResult result;
    if (!app.diagram_state || std::holds_alternative<std::monostate>(*app.diagram_state)) {
        result.status = SvgExportStatus::no_diagram;
        result.message = "No diagram to export";
        return result;
    }
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    // A gantt chart without tasks is drawn as the empty chart it lays out as.
    const bool chart = std::holds_alternative<GanttState>(*app.diagram_state);
    const auto drawable = [chart](float side) { return side > 0.0f || (chart && side == 0.0f); };
    if (!bounds || !drawable(bounds->size.x) || !drawable(bounds->size.y)) {
        result.status = SvgExportStatus::empty_layout;
        result.message = "Diagram has empty layout";
        return result;
    }
    const float width = bounds->size.x + 2 * kMargin;
    const float height = bounds->size.y + 2 * kMargin;

    std::unique_ptr<ui2::text::HeadlessTextStack> own_fonts;
    ui2::text::HeadlessTextStack* fonts = app.fonts.get();
    if (fonts == nullptr) {
        own_fonts = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
        fonts = own_fonts.get();
    }
    SvgRenderContext root(fonts->text_measure(), *fonts, ui2::text::builtin_font_specs(),
                          ui2::assets::asset_path("icons"));
    const diagram::render::RenderViewport viewport =
        diagram::render::make_export_viewport(root, glm::vec2(kMargin, kMargin) - bounds->min, 1.0f);

    ImageEmbedder images(app, embed_remote_images);
    RenderOptions options;
    options.suppress_grid = true;
    options.suppress_selection = true;
    options.suppress_controls = true;
    options.draw_image = [&images](ui2::IUIRenderContext& context, std::string_view reference,
                                   const ui2::Rect& target, int z) { return images.draw(context, reference, target, z); };
    paint_canvas_view(app, root, viewport, {0.0f, 0.0f, width, height}, 0, {-1.0f, -1.0f}, options);

    if (!images.failure().empty()) {
        result.status = SvgExportStatus::image_failed;
        result.message = images.failure();
        return result;
    }
    result.svg = write_svg_document(root, width, height);
    return result;
}

std::string default_export_path(const std::string& document_path, const std::string& extension) {
    if (document_path.empty()) return "untitled" + extension;
    const std::filesystem::path path(document_path);
    return (path.parent_path() / (path.stem().string() + extension)).string();
}

SvgFileExport export_svg_file(const AppState& app, const std::string& path) {
    const SvgExportResult exported = export_diagram_to_svg_string(app, false);
    if (!exported.ok()) return {false, "Nothing to export"};
    const std::string destination = path.empty() ? default_export_path(app.active_document_path, ".svg") : path;
    std::string error = write_export_file(destination, exported.svg, app.active_document_path);
    if (!error.empty()) return {false, std::move(error)};
    return {true, "Exported: " + destination};
}

}  // namespace app::export_utils
