#pragma once

// librsvg documents, drawn into cairo image surfaces; shared by the
// rasteriser and the embedded-image pass.

#include <librsvg/rsvg.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui2::assets::svg {

// The librsvg, cairo and GLib calls used here, loaded on first use so that a
// process that draws no SVG starts without those libraries.
struct Library {
    decltype(&rsvg_handle_new_from_data) handle_new_from_data;
    decltype(&rsvg_handle_set_dpi) handle_set_dpi;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels;
    decltype(&rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions;
    decltype(&rsvg_handle_render_document) handle_render_document;
    decltype(&rsvg_handle_get_geometry_for_layer) handle_get_geometry_for_layer;
    decltype(&g_object_unref) object_unref;
    decltype(&g_error_free) error_free;
    decltype(&cairo_image_surface_create) image_surface_create;
    decltype(&cairo_image_surface_get_data) image_surface_get_data;
    decltype(&cairo_image_surface_get_stride) image_surface_get_stride;
    decltype(&cairo_surface_status) surface_status;
    decltype(&cairo_surface_flush) surface_flush;
    decltype(&cairo_surface_destroy) surface_destroy;
    decltype(&cairo_surface_write_to_png_stream) surface_write_to_png_stream;
    decltype(&cairo_create) create;
    decltype(&cairo_scale) scale;
    decltype(&cairo_status) status;
    decltype(&cairo_destroy) destroy;
};

// Null when librsvg cannot be loaded: every document then fails to load.
const Library* library();

struct HandleUnref {
    void operator()(RsvgHandle* h) const noexcept { library()->object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleUnref>;

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const noexcept { library()->surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

struct Intrinsic {
    double width = 0;
    double height = 0;
};

// No base file and no flags: librsvg then resolves no reference outside the
// document and keeps its own limits on size and nesting.
Handle load_document(const uint8_t* data, std::size_t size);

// The width and height attributes in pixels, else the viewBox's size.
Intrinsic intrinsic_size(RsvgHandle* handle);

// The document's intrinsic box stretched over width x height pixels, each
// axis on its own; null when drawing fails.
Surface render(RsvgHandle* handle, Intrinsic box, int width, int height);

// Cairo's premultiplied native ARGB, turned into straight RGBA rows.
std::vector<uint8_t> straight_rgba(cairo_surface_t* surface, int width, int height);

}  // namespace ui2::assets::svg
