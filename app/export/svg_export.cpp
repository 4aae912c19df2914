/*
 * Exports the active diagram as SVG text, or as a file holding that text. The diagram is painted
 * through the ordinary painting code into an SvgRenderContext, and write_svg_document turns what
 * it collected into the document. Images met while painting go to an ImageEmbedder, which loads
 * each reference once and hands back a link, the original bytes or a PNG made for the drawn size.
 * An image that cannot be used becomes a warning, except that a remote image which should have
 * been embedded fails the export; both are therefore read after painting.
 */
#include "app/export/svg_export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/canvas/canvas_view.hpp"
#include "app/canvas/image_reference.hpp"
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

using diagram::render::ImageDrawResult;

// Added on each side: a diagram 100 units wide gives a document 140 wide.
constexpr float kMargin = 20.0f;

// Pixels an image written as PNG keeps per unit of its drawn size.
constexpr float kImagePixelsPerUnit = 2.0f;

// What is known of one reference. Either href is set and used at any size, or decoded is set and a
// PNG is made per size in encoded; with neither, the image is not drawn.
struct CachedImage {
    std::string href;  // empty: not drawn, unless decoded is set
    glm::vec2 natural_size{0.0f, 0.0f};
    // Stays false for a linked remote image, which is not read; such an image gets the whole
    // target rectangle.
    bool has_size = false;
    std::string resolved;
    bool remote = false;
    // An image written as PNG, at each size it is drawn.
    std::optional<ui2::assets::ImageData> decoded;
    // Keyed by pixel width and height. An empty string marks a size whose encoding failed, so it
    // is not tried again.
    std::map<std::pair<int, int>, std::string> encoded;
};

// Source pixels [lo, hi) of one output pixel, with the part of each that it covers.
template <class Visit>
void cover(double lo, double hi, int limit, Visit&& visit) {
    // Positions are not negative, so the cast rounds down. The range [1.5, 3.0) visits pixel 1
    // with 0.5 and pixel 2 with 1.0.
    const int first = static_cast<int>(lo);
    // The limit keeps a rounding error in hi from reaching one pixel past the end of the source.
    const int last = std::min(limit, static_cast<int>(std::ceil(hi)));
    for (int i = first; i < last; ++i) {
        const double part = std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i));
        if (part > 0.0) visit(i, static_cast<float>(part));
    }
}

// The image shrunk to width x height by the mean of the pixels each output
// pixel covers; colours count by their alpha, so clear pixels do not darken
// the edges.
ui2::assets::ImageData shrunk(const ui2::assets::ImageData& image, int width, int height) {
    // Source pixels per output pixel: 400 shrunk to 200 gives 2.0. Both output sides must be at
    // least 1, which pixels_for ensures. Averaging the rows first and the columns after gives the
    // same mean as doing both at once, with far fewer reads.
    const double step_x = static_cast<double>(image.width) / width;
    const double step_y = static_cast<double>(image.height) / height;
    const std::size_t source_width = static_cast<std::size_t>(image.width);
    // Rows first: premultiplied sums, width x source height.
    std::vector<float> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height) * 4u, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) * source_width * 4u;
        float* out = rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4u;
        for (int x = 0; x < width; ++x) {
            float* sum = out + static_cast<std::size_t>(x) * 4u;
            cover(x * step_x, (x + 1) * step_x, image.width, [&](int i, float part) {
                const std::uint8_t* p = in + static_cast<std::size_t>(i) * 4u;
                // The weight is alpha times coverage, and the sum of these weights is what the
                // colour is divided by at the end.
                const float alpha = p[3] * part;
                sum[0] += p[0] * alpha;
                sum[1] += p[1] * alpha;
                sum[2] += p[2] * alpha;
                sum[3] += alpha;
            });
        }
    }
    ui2::assets::ImageData out;
    out.width = width;
    out.height = height;
    out.logical_width = image.logical_width;
    out.logical_height = image.logical_height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    // Alpha is averaged over the full area, colour over the alpha sum. An opaque red pixel and a
    // clear one merged into one give red 255 and alpha 255 / 2 + 0.5 = 128.
    const float area = static_cast<float>(step_x * step_y);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            cover(y * step_y, (y + 1) * step_y, image.height, [&](int i, float part) {
                const float* p = rows.data() + (static_cast<std::size_t>(i) * static_cast<std::size_t>(width) +
                                                static_cast<std::size_t>(x)) * 4u;
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * part;
            });
            std::uint8_t* p = out.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(x)) * 4u;
            for (int c = 0; c < 3; ++c) {
                // Adding 0.5 before the cast rounds to nearest. Where everything covered was
                // clear, the colour is set to 0 instead of dividing by zero.
                p[c] = sum[3] > 0.0f ? static_cast<std::uint8_t>(std::clamp(sum[c] / sum[3] + 0.5f, 0.0f, 255.0f)) : 0;
            }
            p[3] = static_cast<std::uint8_t>(std::clamp(sum[3] / area + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

// The pixel size an image drawn into rect is written at: its own, or less
// when it is drawn smaller.
std::pair<int, int> pixels_for(const ui2::assets::ImageData& image, const ui2::Rect& rect) {
    // The larger of the two ratios, so that neither side gets too few pixels. A 400 x 300 image
    // drawn at 100 x 75 gives 0.5 and is written at 200 x 150.
    const double wanted = std::max(rect.width * kImagePixelsPerUnit / image.width,
                                   rect.height * kImagePixelsPerUnit / image.height);
    // Also true for a ratio that is not a number, so such an image keeps its own size. Images are
    // never enlarged.
    if (!(wanted < 1.0)) return {image.width, image.height};
    const auto side = [wanted](int pixels) { return std::max(1, static_cast<int>(std::ceil(pixels * wanted))); };
    return {side(image.width), side(image.height)};
}

// Why an image is not drawn; empty when it is.
struct ImageProblem {
    std::string text;  // "cannot be read: …", follows the image's name
    // Selects the kind of the warning: Unsupported when the data is bad, Include when it could not
    // be reached.
    bool undecodable = false;
};

// The size is compared first, so that memcmp does not read past the end of a short file.
bool starts_with_bytes(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view prefix) {
    return bytes.size() >= offset + prefix.size() &&
           std::memcmp(bytes.data() + offset, prefix.data(), prefix.size()) == 0;
}

// The type of an image the SVG embeds as it is; empty for any other.
std::string_view embeddable_type(const std::vector<std::uint8_t>& bytes) {
    // The first bytes decide, not the file name's extension, so a misnamed image still gets its
    // true type.
    if (bytes.size() >= 8 && starts_with_bytes(bytes, 0, "\x89PNG\r\n\x1a\n")) return "image/png";
    if (bytes.size() >= 3 && starts_with_bytes(bytes, 0, "\xFF\xD8\xFF")) return "image/jpeg";
    if (bytes.size() >= 6 && (starts_with_bytes(bytes, 0, "GIF87a") || starts_with_bytes(bytes, 0, "GIF89a"))) {
        return "image/gif";
    }
    // RIFF is a general container: the four bytes after the tag hold a length, and the kind of
    // content follows at offset 8.
    if (bytes.size() >= 12 && starts_with_bytes(bytes, 0, "RIFF") && starts_with_bytes(bytes, 8, "WEBP")) {
        return "image/webp";
    }
    return {};
}

// Why a reference resolves to nothing: a scheme the export does not read, or
// a path that leaves the project and the document's folder.
std::string unresolved_problem(std::string_view reference) {
    const std::size_t colon = reference.find(':');
    const std::string_view head = reference.substr(0, colon == std::string_view::npos ? 0 : colon);
    // One letter before the colon is taken as a drive, not a scheme: "C:\a.png" counts as a path,
    // "ftp:a.png" as a scheme. A slash or dot before the colon also makes it a path.
    const bool scheme = head.size() >= 2 && head.find_first_of("/\\.") == std::string_view::npos;
    if (scheme && head != "file" && head != "project") return "has an address the export does not read";
    return "is outside the project and the document's folder";
}

// The 1-based line of the first line of text that holds the reference; 0 when
// none does (the reference came from an included file).
std::int32_t first_line_naming(std::string_view text, std::string_view reference) {
    if (reference.empty()) return 0;
    const std::size_t at = text.find(reference);
    if (at == std::string_view::npos) return 0;
    std::int32_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    return line;
}

// Lives for one export and keeps a reference to the application state, which must outlive it.
class ImageEmbedder {
public:
    ImageEmbedder(const AppState& app, bool embed_remote) : app_(app), embed_remote_(embed_remote) {}

    ImageDrawResult draw(ui2::IUIRenderContext& context, std::string_view reference, const ui2::Rect& target, int z) {
        // A failed load is stored as well, so an image used ten times is read once and warned
        // about once.
        auto [it, inserted] = cache_.try_emplace(std::string(reference));
        if (inserted) it->second = load(reference);
        CachedImage& image = it->second;
        // With a known size the image is fitted into the target; without one the target is used as
        // it is.
        const ui2::Rect rect = image.has_size ? fit_image_rect(target, image.natural_size) : target;
        const std::string& href = image.decoded ? encoded_at(reference, image, rect) : image.href;
        if (href.empty()) return ImageDrawResult::unavailable;
        // Only an SVG context can take an image as a data URI or link; for another context it is
        // reported as unavailable.
        if (auto* svg = dynamic_cast<SvgRenderContext*>(&context)) {
            svg->add_image(href, rect, z);
            return ImageDrawResult::drawn;
        }
        return ImageDrawResult::unavailable;
    }

    const std::string& failure() const { return failure_; }
    // Empties the list, so it is meant to be called once, after painting.
    std::vector<diagram::parser::ParseError> take_warnings() { return std::move(warnings_); }

private:
    // One warning an image, at the first line of the document that names it.
    void warn(std::string_view reference, const ImageProblem& problem) {
        diagram::parser::ParseError warning;
        warning.line = first_line_naming(app_.document_text.text, reference);
        warning.message = "image \"" + std::string(reference) + "\" " + problem.text + "; it is not drawn";
        warning.severity = diagram::parser::Severity::Warning;
        warning.kind = problem.undecodable ? diagram::parser::ParseErrorKind::Unsupported
                                           : diagram::parser::ParseErrorKind::Include;
        warnings_.push_back(std::move(warning));
    }

    CachedImage load(std::string_view reference) {
        ImageProblem problem;
        CachedImage image = read_image(reference, problem);
        if (!problem.text.empty()) warn(reference, problem);
        return image;
    }

    // Fills problem when the image cannot be drawn and leaves its text empty otherwise. Local
    // problems end as warnings; for a remote image the reason also goes to fail.
    CachedImage read_image(std::string_view reference, ImageProblem& problem) {
        CachedImage image;
        const std::string resolved = resolve_asset_path(app_, reference);
        if (resolved.empty()) {
            // An empty reference gives no image and no warning.
            if (!reference.empty()) problem.text = unresolved_problem(reference);
            return image;
        }
        const bool remote = is_remote_image_reference(resolved);
        image.resolved = resolved;
        image.remote = remote;
        // Without embedding, the SVG just links to the address and nothing is fetched.
        if (remote && !embed_remote_) {
            image.href = resolved;
            return image;
        }
        std::string reason;
        const ui2::assets::ReadResult read = reader().read_binary(resolved);
        if (read.status != ui2::assets::ReadStatus::read) {
            reason = read.error.empty() ? "cannot be read" : read.error;
            problem.text = "cannot be read: " + reason;
        } else if (read.bytes.empty()) {
            reason = "empty image";
            problem = {"is empty", true};
        } else if (const std::string_view type = embeddable_type(read.bytes); !type.empty()) {
            if (remote) {
                // Decoded in full: a remote header alone proves nothing.
                const ui2::assets::DecodeResult decoded =
                    ui2::assets::decode_raster_image(read.bytes.data(), read.bytes.size());
                if (!decoded.ok) {
                    reason = decoded.error.empty() ? "Unsupported or corrupted image data" : decoded.error;
                    problem = {"cannot be decoded: " + reason, true};
                } else {
                    image.natural_size = {static_cast<float>(decoded.image.display_width()),
                                          static_cast<float>(decoded.image.display_height())};
                    image.has_size = true;
                }
            } else {
                // For a local file the header is enough: it gives the size, and the bytes are
                // embedded without being decoded.
                const ui2::assets::ImageInfo info = ui2::assets::probe_image_size(read.bytes);
                if (!info.ok) {
                    problem = {"cannot be decoded: its header is not valid", true};
                    return image;
                }
                image.natural_size = {static_cast<float>(info.width), static_cast<float>(info.height)};
                image.has_size = true;
            }
            // No reason means the checks passed; the original bytes go in unchanged, so nothing is
            // lost by encoding again.
            if (reason.empty()) {
                image.href = "data:" + std::string(type) + ";base64," +
                             ui2::assets::encode_base64(read.bytes.data(), read.bytes.size());
                return image;
            }
        } else {
            // Other formats have to become pixels first. href stays empty here, because the PNG is
            // made in encoded_at once the drawn size is known.
            ui2::assets::DecodeResult decoded =
                ui2::assets::decode_image(read.bytes.data(), read.bytes.size(), resolved, {2.0f, 4096});
            if (!decoded.ok) {
                reason = "unsupported or invalid image";
                problem = {"cannot be decoded: " + (decoded.error.empty() ? reason : decoded.error), true};
            } else {
                image.natural_size = {static_cast<float>(decoded.image.display_width()),
                                      static_cast<float>(decoded.image.display_height())};
                image.has_size = true;
                image.decoded = std::move(decoded.image);
                return image;
            }
        }
        fail(image, reason);
        return image;
    }

    // A web image that was to be embedded and cannot be fails the export.
    void fail(const CachedImage& image, std::string_view reason) {
        // Keeps the first failure, which becomes the message of the export. Local images pass
        // through here without effect.
        if (image.remote && failure_.empty()) failure_ = "Cannot embed " + image.resolved + ": " + std::string(reason);
    }

    // The decoded image as a PNG data URI at the size it is drawn; empty when it cannot be encoded.
    const std::string& encoded_at(std::string_view reference, CachedImage& image, const ui2::Rect& rect) {
        const ui2::assets::ImageData& full = *image.decoded;
        const std::pair<int, int> size = pixels_for(full, rect);
        // Inserts the empty entry before encoding; a failure leaves it empty and draw then reports
        // the image as unavailable.
        auto [it, inserted] = image.encoded.try_emplace(size);
        if (!inserted) return it->second;
        // At full size the pixels are encoded directly, without a pass through shrunk.
        const bool whole = size == std::pair<int, int>{full.width, full.height};
        const std::vector<std::uint8_t> png = encode_png(whole ? full : shrunk(full, size.first, size.second));
        if (png.empty()) {
            fail(image, "PNG encoding failed");
            warn(reference, {"cannot be embedded: PNG encoding failed", false});
        } else {
            it->second = "data:image/png;base64," + ui2::assets::encode_base64(png.data(), png.size());
        }
        return it->second;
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
    // Keyed by the reference as written, so two spellings of one file are loaded separately.
    // References to its elements stay valid when the map grows, which draw relies on.
    std::unordered_map<std::string, CachedImage> cache_;
    std::string failure_;
    std::vector<diagram::parser::ParseError> warnings_;  // in drawing order
};

}  // namespace

// Returns a status and message instead of SVG text when there is no diagram, no size to draw or a
// remote image that could not be embedded.
SvgExportResult export_diagram_to_svg_string(const AppState& app, bool embed_remote_images) {
    SvgExportResult result;
    if (std::holds_alternative<std::monostate>(app.diagram_state)) {
        result.status = SvgExportStatus::no_diagram;
        result.message = "No diagram to export";
        return result;
    }
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    // A gantt chart without tasks is drawn as the empty chart it lays out as.
    const bool chart = std::holds_alternative<GanttState>(app.diagram_state);
    // A side must be positive; a chart may also have 0, in which case the margins alone give it
    // room. A negative side or one that is not a number fails in both cases.
    const auto drawable = [chart](float side) { return side > 0.0f || (chart && side == 0.0f); };
    if (!bounds || !drawable(bounds->size.x) || !drawable(bounds->size.y)) {
        result.status = SvgExportStatus::empty_layout;
        result.message = "Diagram has empty layout";
        return result;
    }
    const float width = bounds->size.x + 2 * kMargin;
    const float height = bounds->size.y + 2 * kMargin;

    // Declared before root, which keeps references to the fonts, so that it is destroyed after it.
    std::unique_ptr<ui2::text::HeadlessTextStack> own_fonts;
    ui2::text::HeadlessTextStack* fonts = app.fonts.get();
    if (fonts == nullptr) {
        own_fonts = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
        fonts = own_fonts.get();
    }
    SvgRenderContext root(fonts->text_measure(), *fonts, ui2::text::builtin_font_specs(),
                          ui2::assets::asset_path("icons"));
    // Moves the diagram's top left corner to the margin: a minimum of (-30, 10) gives the offset
    // (50, 10), so that corner lands at (20, 20).
    const diagram::render::RenderViewport viewport =
        diagram::render::make_export_viewport(root, glm::vec2(kMargin, kMargin) - bounds->min, 1.0f);

    ImageEmbedder images(app, embed_remote_images);
    const diagram::render::LabelImageRenderer drawer = [&images](ui2::IUIRenderContext& context,
                                                                 std::string_view reference, const ui2::Rect& target,
                                                                 int z) { return images.draw(context, reference, target, z); };
    const RenderOptions options = export_render_options(&drawer, nullptr);
    paint_diagram_canvas(app, root, viewport, {0.0f, 0.0f, width, height}, 0, {-1.0f, -1.0f}, options);

    if (!images.failure().empty()) {
        result.status = SvgExportStatus::image_failed;
        result.message = images.failure();
        return result;
    }
    result.image_warnings = images.take_warnings();
    result.svg = write_svg_document(root, width, height);
    return result;
}

// The extension must bring its dot: "docs/plan.md" with ".svg" gives "docs/plan.svg". Only the
// last extension is replaced, so "a.b.md" gives "a.b.svg".
std::string default_export_path(const std::string& document_path, const std::string& extension) {
    if (document_path.empty()) return "untitled" + extension;
    const std::filesystem::path path(document_path);
    return (path.parent_path() / (path.stem().string() + extension)).string();
}

SvgFileExport export_svg_file(const AppState& app, const std::string& path) {
    // Remote images stay links here, so none can fail the export; what remains is a missing
    // diagram or an empty layout, which the message below covers.
    const SvgExportResult exported = export_diagram_to_svg_string(app, false);
    if (!exported.ok()) return {false, "Nothing to export"};
    const std::string destination = path.empty() ? default_export_path(app.active_path, ".svg") : path;
    std::string error = write_export_file(destination, exported.svg, app.active_path);
    if (!error.empty()) return {false, std::move(error)};
    return {true, "Exported: " + destination};
}

}  // namespace app::export_utils
