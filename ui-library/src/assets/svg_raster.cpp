#include "ui2/assets/svg_raster.hpp"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ui2::assets {
namespace {

struct HandleUnref {
    void operator()(RsvgHandle* h) const noexcept { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleUnref>;

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

DecodeResult failure(std::string error) {
    DecodeResult r;
    r.error = std::move(error);
    return r;
}

// No base file and no flags: librsvg then resolves no reference outside the
// document and keeps its own limits on size and nesting.
Handle load_document(const uint8_t* data, std::size_t size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(data, size, &error);
    if (error) g_error_free(error);
    return Handle(handle);
}

struct Intrinsic {
    double width = 0;
    double height = 0;
};

// The width and height attributes in pixels, else the viewBox's size.
Intrinsic intrinsic_size(RsvgHandle* handle) {
    rsvg_handle_set_dpi(handle, 96.0);
    Intrinsic size;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height)) return size;
    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_viewbox, &viewbox);
    if (has_viewbox) {
        // Percentages (the default 100%) scale the viewBox.
        size.width = (has_width && width.unit == RSVG_UNIT_PERCENT ? width.length : 1.0) * viewbox.width;
        size.height = (has_height && height.unit == RSVG_UNIT_PERCENT ? height.length : 1.0) * viewbox.height;
        return size;
    }
    return {};
}

bool usable_size(double w, double h) {
    constexpr double kTooLarge = 2147483648.0;
    return std::isfinite(w) && std::isfinite(h) && w >= 0.5 && h >= 0.5 && w < kTooLarge && h < kTooLarge;
}

int32_t logical(double size) { return static_cast<int32_t>(static_cast<float>(size) + 0.5f); }

// Cairo's premultiplied native ARGB, turned into straight RGBA rows.
std::vector<uint8_t> straight_rgba(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    const uint8_t* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<std::size_t>(y) * stride);
        uint8_t* dst = out.data() + static_cast<std::size_t>(y) * width * 4u;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            const auto unpremultiply = [a](uint32_t c) {
                return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            dst[x * 4 + 0] = unpremultiply((p >> 16) & 0xFF);
            dst[x * 4 + 1] = unpremultiply((p >> 8) & 0xFF);
            dst[x * 4 + 2] = unpremultiply(p & 0xFF);
            dst[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

DecodeResult rasterize_svg(const uint8_t* data, std::size_t size, int32_t max_width, float scale) {
    if (!data || size == 0) return failure("Empty SVG input");
    Handle handle = load_document(data, size);
    if (!handle) return failure("Failed to parse SVG");
    const Intrinsic intrinsic = intrinsic_size(handle.get());
    const float w = static_cast<float>(intrinsic.width);
    const float h = static_cast<float>(intrinsic.height);
    if (!std::isfinite(scale) || scale <= 0 || !usable_size(w, h)) {
        return failure("SVG has zero or negative dimensions");
    }
    if (max_width > 0 && scale * w > static_cast<float>(max_width)) scale = static_cast<float>(max_width) / w;
    const double out_w = std::round(static_cast<double>(w) * static_cast<double>(scale));
    const double out_h = std::round(static_cast<double>(h) * static_cast<double>(scale));
    const double limit = static_cast<double>(kMaxSvgOutputPixels);
    if (out_w > limit || out_h > limit || out_w * out_h > limit) return failure("SVG output area exceeds limit");
    const int width = static_cast<int>(out_w);
    const int height = static_cast<int>(out_h);
    if (width < 1 || height < 1) return failure("SVG rasterization produced zero dimensions");

    register_svg_fonts();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return failure("Failed to rasterize SVG");
    cairo_t* cr = cairo_create(surface.get());
    // The intrinsic box fills the bitmap, each axis scaled on its own.
    cairo_scale(cr, width / static_cast<double>(w), height / static_cast<double>(h));
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    if (error) g_error_free(error);
    const bool cairo_ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!drawn || !cairo_ok) return failure("Failed to rasterize SVG");

    DecodeResult r;
    r.image.pixels = straight_rgba(surface.get(), width, height);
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
    Handle handle = load_document(data, size);
    if (!handle) return info;
    const Intrinsic intrinsic = intrinsic_size(handle.get());
    const float w = static_cast<float>(intrinsic.width);
    const float h = static_cast<float>(intrinsic.height);
    if (!usable_size(w, h)) return info;
    info.ok = true;
    info.width = logical(w);
    info.height = logical(h);
    return info;
}

DecodeResult rasterize_svg_file(std::string_view path, int32_t max_width, float scale) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return failure("Failed to open SVG file: " + std::string(path));
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    return rasterize_svg(bytes.data(), bytes.size(), max_width, scale);
}

}  // namespace ui2::assets
