/*
 * Loads librsvg at run time and wraps the calls needed to parse, measure and draw a document. Work
 * starts at load_document, which reaches the library through library() and returns a null handle
 * on failure. The other functions use library() without a null check, so they need a handle or
 * surface from a successful load. render produces a premultiplied cairo surface, which
 * straight_rgba converts to packed bytes.
 */
#include "svg_render.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <optional>

#include "ui2/core/log.hpp"
#include "util/symbol_binder.hpp"

namespace ui2::assets::svg {

namespace {

constexpr const char* kLibraryName = "librsvg-2.so.2";

// Every call resolved, or none.
std::optional<Library> load_library() {
    void* so = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (so == nullptr) {
        log::write_line(log::Level::Warn, "svg: cannot load {}: {}", kLibraryName, ::dlerror());
        return std::nullopt;
    }
    util::SymbolBinder bind(so);
    Library l{};
    // The GLib and cairo names below go through the same handle; dlsym on a handle also searches
    // that library's dependencies.
    bind(l.handle_new_from_data, "rsvg_handle_new_from_data");
    bind(l.handle_set_dpi, "rsvg_handle_set_dpi");
    bind(l.handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    bind(l.handle_get_intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions");
    bind(l.handle_render_document, "rsvg_handle_render_document");
    bind(l.handle_get_geometry_for_layer, "rsvg_handle_get_geometry_for_layer");
    bind(l.object_unref, "g_object_unref");
    bind(l.error_free, "g_error_free");
    bind(l.image_surface_create, "cairo_image_surface_create");
    bind(l.image_surface_get_data, "cairo_image_surface_get_data");
    bind(l.image_surface_get_stride, "cairo_image_surface_get_stride");
    bind(l.surface_status, "cairo_surface_status");
    bind(l.surface_flush, "cairo_surface_flush");
    bind(l.surface_destroy, "cairo_surface_destroy");
    bind(l.surface_write_to_png_stream, "cairo_surface_write_to_png_stream");
    bind(l.create, "cairo_create");
    bind(l.scale, "cairo_scale");
    bind(l.status, "cairo_status");
    bind(l.destroy, "cairo_destroy");
    for (const char* name : bind.missing()) log::write_line(log::Level::Warn, "svg: {} has no {}", kLibraryName, name);
    if (!bind.complete()) return std::nullopt;
    return l;
}

}  // namespace

const Library* library() {
    // Initialised once, with concurrent first callers waiting. A failed load is cached too, so
    // later calls return null without another attempt.
    static const std::optional<Library> loaded = load_library();
    return loaded ? &*loaded : nullptr;
}

Handle load_document(const uint8_t* data, std::size_t size) {
    const Library* lib = library();
    if (lib == nullptr) return nullptr;
    GError* error = nullptr;
    RsvgHandle* handle = lib->handle_new_from_data(data, size, &error);
    // The error text is dropped and callers see just a null handle. unique_ptr skips its deleter
    // for null, so HandleUnref does not run when the library is absent.
    if (error) lib->error_free(error);
    return Handle(handle);
}

Intrinsic intrinsic_size(RsvgHandle* handle) {
    const Library* lib = library();
    // Has to come before the size query, since it sets how physical units convert: a width of 1in
    // becomes 96 pixels.
    lib->handle_set_dpi(handle, 96.0);
    Intrinsic size;
    if (lib->handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height)) return size;
    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewbox{};
    lib->handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_viewbox, &viewbox);
    // librsvg reports 100% as 1.0, so a width of 50% on a viewBox 200 wide gives 0.5 * 200 = 100.
    if (has_viewbox) {
        // Percentages (the default 100%) scale the viewBox.
        size.width = (has_width && width.unit == RSVG_UNIT_PERCENT ? width.length : 1.0) * viewbox.width;
        size.height = (has_height && height.unit == RSVG_UNIT_PERCENT ? height.length : 1.0) * viewbox.height;
        return size;
    }
    // A 0x0 result means that no size could be found; the rasterizer's size test rejects it.
    return {};
}

std::vector<uint8_t> straight_rgba(cairo_surface_t* surface, int width, int height) {
    const Library* lib = library();
    // Cairo requires a flush before its pixel memory is read directly.
    lib->surface_flush(surface);
    const uint8_t* src = lib->image_surface_get_data(surface);
    const int stride = lib->image_surface_get_stride(surface);
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    for (int y = 0; y < height; ++y) {
        // Source rows advance by cairo's stride, which may exceed width * 4, while the output rows
        // are packed without gaps.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<std::size_t>(y) * stride);
        uint8_t* dst = out.data() + static_cast<std::size_t>(y) * width * 4u;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // The pixel is read as one native 32-bit value, so alpha is in the top bits whatever
            // the machine's byte order.
            const uint32_t a = p >> 24;
            // Fully transparent pixels keep the zeros the vector was filled with, and the division
            // by alpha below never sees 0.
            if (a == 0) continue;
            const auto unpremultiply = [a](uint32_t c) {
                // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
                // 128. The cap keeps the result within a byte should c exceed a.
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
    const Library* lib = library();
    Surface surface(lib->image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed allocation through an error surface rather than a null pointer, so
    // the status has to be asked.
    if (lib->surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = lib->create(surface.get());
    // Neither side of box may be 0. A 200x100 box drawn into 400x100 pixels gets factors 2 and 1.
    lib->scale(cr, width / box.width, height / box.height);
    const RsvgRectangle viewport{0, 0, box.width, box.height};
    GError* error = nullptr;
    const bool drawn = lib->handle_render_document(handle, cr, &viewport, &error);
    if (error) lib->error_free(error);
    // The status lives in the context, so it has to be read before destroy releases it.
    const bool cairo_ok = lib->status(cr) == CAIRO_STATUS_SUCCESS;
    lib->destroy(cr);
    if (!drawn || !cairo_ok) return nullptr;
    return surface;
}

}  // namespace ui2::assets::svg
