#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace ui2::assets {

// Work of one pass over a document and every document embedded in it.
struct SvgEmbedBudget {
    uint64_t pixels = 0;         // output pixels, the root output included
    uint64_t decoded_bytes = 0;  // bytes of embedded documents
    uint64_t images = 0;         // embedded SVG images taken on
    uint64_t nodes = 0;          // elements visited
};

struct PngByteSink {
    std::vector<uint8_t> bytes;
    bool failed = false;
};

inline constexpr uint64_t kMaxSvgEmbedNodes = 100000;
inline constexpr int32_t kMaxSvgEmbedDepth = 8;
inline constexpr uint64_t kMaxSvgEmbedImages = 128;
inline constexpr uint64_t kMaxSvgEmbedBytes = 8388608;
inline constexpr uint64_t kMaxSvgEmbedPixels = 16777216;
inline constexpr uint64_t kMaxSvgEmbedPngBytes = 8388608;

// Replaces every SVG image embedded as a data URI in `doc` by a PNG data URI
// rendered at the pixels its element covers when `doc` is drawn into
// width x height pixels. `pixels_spent` is the root output's area. False
// with `error` set when a limit is met or an embedded document is bad.
bool embed_svg_images(pugi::xml_document& doc, uint64_t pixels_spent, std::string& error, int32_t width,
                      int32_t height);
bool embed_svg_images_at_depth(pugi::xml_document& doc, SvgEmbedBudget& budget, int32_t depth, std::string& error,
                               int32_t width, int32_t height);

// Takes out every way to a data: URI other than an element's href: such
// URIs in other attributes, style sheets, processing instructions and entity
// declarations. True when the tree changed.
bool drop_outside_data_references(pugi::xml_document& doc);

// A PNG writer's chunk callback; never lets an exception out.
void append_png_bytes(PngByteSink& sink, const uint8_t* data, int64_t size) noexcept;

// Reads SVG text for the pass, keeping entity references and white space as
// written, so that saving gives the same document back.
bool load_svg_tree(pugi::xml_document& doc, const uint8_t* data, std::size_t size);
// The tree as one line of text, with no indentation added.
std::string save_svg_tree(const pugi::xml_document& doc);

}  // namespace ui2::assets
