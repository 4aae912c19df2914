#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/assets/image_data.hpp"
#include "ui2/text/font_spec.hpp"

namespace ui2::assets {

// Largest output width, height and area in pixels.
inline constexpr uint64_t kMaxSvgOutputPixels = 16777216;

// Renders an SVG document into straight-alpha RGBA at `scale` pixels per
// user unit, narrowed to `max_width` pixels when that is above 0. The
// document is outside input: it is read without a base file, so it can
// reach no file or network resource. The logical size is the document's.
DecodeResult rasterize_svg(const uint8_t* data, std::size_t size, int32_t max_width, float scale);

// The document's intrinsic size, rounded; parses only.
ImageInfo svg_intrinsic_size(const uint8_t* data, std::size_t size);

DecodeResult rasterize_svg_file(std::string_view path, int32_t max_width, float scale);

// One font file offered to SVG text under one family name; an empty family
// is the fallback for names nothing else answers to.
struct SvgFontFace {
    std::string family;
    std::string file;  // relative to the asset folder
    bool bold = false;
    bool italic = false;
};

// The faces of the built-in font specs.
std::vector<SvgFontFace> svg_font_faces();
// Each usable spec under its family and aliases (as written, then lower-cased
// when that differs), then the default spec's faces under the empty name.
std::vector<SvgFontFace> collect_svg_font_faces(std::span<const text::FontSpec> specs);
// Regular, bold, italic and bold italic of `spec` under `family`.
void append_svg_font_faces(std::vector<SvgFontFace>& faces, const text::FontSpec& spec, const std::string& family);

// The UI font file for a CSS family list, falling back to the default spec.
std::string resolve_svg_font_file(std::string_view families, bool bold, bool italic);
const text::FontSpec* default_font_spec(std::span<const text::FontSpec> specs);

// Makes the UI's font files, and only those, the fonts SVG text is drawn
// with; once per process, on the first rasterisation that draws. Returns the
// number of font files registered.
int register_svg_fonts();

}  // namespace ui2::assets
