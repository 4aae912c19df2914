#include "svg_render.hpp"

#include <algorithm>

namespace ui2::assets::svg {

Handle load_document(const uint8_t* data, std::size_t size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(data, size, &error);
    if (error) g_error_free(error);
    return Handle(handle);
}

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

Surface render(RsvgHandle* handle, Intrinsic box, int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, width / box.width, height / box.height);
    const RsvgRectangle viewport{0, 0, box.width, box.height};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    const bool cairo_ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!drawn || !cairo_ok) return nullptr;
    return surface;
}

}  // namespace ui2::assets::svg
