/*
 * Turns SVG bytes into straight RGBA pixels, or reports just their size. rasterize_svg checks and
 * scales the intrinsic size first, so an oversized request is refused before embedded images are
 * processed; it then rewrites the document tree, parses it again if that changed something,
 * registers the fonts and renders. Failures come back as a DecodeResult with an error text.
 * svg_intrinsic_size applies the same size test and rounding, so its answer equals the logical
 * size of the rasterized image.
 */
#include "ui2/assets/svg_raster.hpp"

#include <pugixml.hpp>

#include "svg_render.hpp"
#include "ui2/assets/svg_embed.hpp"
#include "util/read_whole_file.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ui2::assets {
namespace {

using svg::Handle;
using svg::Intrinsic;
using svg::Surface;

DecodeResult failure(std::string error) {
    DecodeResult r;
    r.error = std::move(error);
    return r;
}

// The lower bound of 0.5 makes logical() give at least 1, and the upper bound, 2 to the power 31,
// keeps its cast within int32_t.
bool usable_size(double w, double h) {
    constexpr double kTooLarge = 2147483648.0;
    return std::isfinite(w) && std::isfinite(h) && w >= 0.5 && h >= 0.5 && w < kTooLarge && h < kTooLarge;
}

int32_t logical(double size) { return static_cast<int32_t>(static_cast<float>(size) + 0.5f); }

}  // namespace

DecodeResult rasterize_svg(const uint8_t* data, std::size_t size, int32_t max_width, float scale) {
    if (!data || size == 0) return failure("Empty SVG input");
    Handle handle = svg::load_document(data, size);
    if (!handle) return failure("Failed to parse SVG");
    const Intrinsic intrinsic = svg::intrinsic_size(handle.get());
    const float w = static_cast<float>(intrinsic.width);
    const float h = static_cast<float>(intrinsic.height);
    if (!std::isfinite(scale) || scale <= 0 || !usable_size(w, h)) {
        return failure("SVG has zero or negative dimensions");
    }
    // Both axes share one scale, so the aspect ratio holds: 200x100 at scale 2 with max_width 300
    // gets scale 1.5 and comes out as 300x150.
    if (max_width > 0 && scale * w > static_cast<float>(max_width)) scale = static_cast<float>(max_width) / w;
    const double out_w = std::round(static_cast<double>(w) * static_cast<double>(scale));
    const double out_h = std::round(static_cast<double>(h) * static_cast<double>(scale));
    const double limit = static_cast<double>(kMaxSvgOutputPixels);
    // Tested as doubles, before the casts to int, because casting an out-of-range double is
    // undefined. Each side is also tested alone: if one side rounds to 0 the product is 0, however
    // long the other is.
    if (out_w > limit || out_h > limit || out_w * out_h > limit) return failure("SVG output area exceeds limit");
    const int width = static_cast<int>(out_w);
    const int height = static_cast<int>(out_h);
    if (width < 1 || height < 1) return failure("SVG rasterization produced zero dimensions");

    // Embedded SVG images become PNG images before librsvg sees them, so
    // that one budget bounds the whole tree of documents.
    pugi::xml_document tree;
    if (!load_svg_tree(tree, data, size)) return failure("Failed to parse SVG");
    std::string error;
    const uint64_t spent = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The budget starts with the output's own pixels already entered, so embedded images share it
    // with the final picture.
    SvgEmbedBudget budget{spent, 0, 0, 0};
    const std::string before = save_svg_tree(tree);
    const bool dropped = drop_outside_data_references(tree);
    if (!embed_svg_images_at_depth(tree, budget, 0, error, width, height)) return failure(error);
    // The handle still holds the document as first parsed, so a changed tree must be written out
    // and parsed again, while an unchanged one keeps its handle. The sizes computed above stay in
    // force either way.
    if (dropped || budget.images > 0 || save_svg_tree(tree) != before) {
        const std::string text = save_svg_tree(tree);
        handle = svg::load_document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (!handle) return failure("Failed to parse SVG");
    }

    // Has to precede the drawing, when text looks up its fonts. The count is ignored, so drawing
    // goes ahead even if no font was registered.
    register_svg_fonts();
    const Surface surface = svg::render(handle.get(), {static_cast<double>(w), static_cast<double>(h)}, width, height);
    if (!surface) return failure("Failed to rasterize SVG");
    DecodeResult r;
    r.image.pixels = svg::straight_rgba(surface.get(), width, height);
    r.image.width = width;
    r.image.height = height;
    r.image.logical_width = logical(w);
    r.image.logical_height = logical(h);
    r.ok = true;
    return r;
}

ImageInfo svg_intrinsic_size(const uint8_t* data, std::size_t size) {
    ImageInfo info;
    if (!data || size == 0) return info;
    Handle handle = svg::load_document(data, size);
    if (!handle) return info;
    const Intrinsic intrinsic = svg::intrinsic_size(handle.get());
    const float w = static_cast<float>(intrinsic.width);
    const float h = static_cast<float>(intrinsic.height);
    if (!usable_size(w, h)) return info;
    info.ok = true;
    info.width = logical(w);
    info.height = logical(h);
    return info;
}

DecodeResult rasterize_svg_file(std::string_view path, int32_t max_width, float scale) {
    const util::FileReadResult file = util::read_whole_file(std::string(path));
    // A missing file gets its own message; other read errors pass on the reader's text.
    if (file.error == util::FileReadError::not_found) return failure("Failed to open SVG file: " + std::string(path));
    if (!file.ok()) return failure("SVG file " + std::string(path) + " " + file.message);
    return rasterize_svg(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size(), max_width, scale);
}

}  // namespace ui2::assets
