#pragma once

// librsvg documents, drawn into cairo image surfaces; shared by the
// rasteriser and the embedded-image pass.

#include <librsvg/rsvg.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui2::assets::svg {

struct HandleUnref {
    void operator()(RsvgHandle* h) const noexcept { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleUnref>;

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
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
