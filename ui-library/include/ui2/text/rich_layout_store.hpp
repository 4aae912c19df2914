#pragma once

// The last rich text layout of each element of a context, rebuilt only when
// a layout input of the request changes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2 {
class UIContext;
}

namespace ui2::text {

struct RichLayoutRequest {
    FontHandle font;                      // base font
    const FontFamily* family = nullptr;   // faces picked by span font styles; null: empty family
    std::string_view text;
    const RichTextSpan* spans = nullptr;
    std::size_t span_count = 0;
    int32_t size_px = 16;
    float max_width = 0.0f;  // 0 or less: no wrapping
    float line_spacing = 1.0f;
};

// Every input of a request that changes its layout, kept to tell apart two
// requests whose hashes collide.
struct RichRequestKey {
    struct Span {
        int32_t start = 0;
        int32_t end = 0;
        bool has_font = false;
        FontHandle font;
        bool has_size = false;
        int32_t size_px = 0;
        bool has_style = false;
        uint8_t font_style = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    std::string text;
    FontHandle font;
    bool has_family = false;
    FontFamily family;
    int32_t size_px = 0;
    long max_width = 0;     // x 100, rounded
    long line_spacing = 0;  // x 1024, rounded
    std::vector<Span> spans;
    int chain_generation = 0;
    const TextLayoutEngine* engine = nullptr;
};

struct RichLayoutEntry {
    uint64_t request_hash = 0;
    TextLayout layout;
    RichRequestKey key;
};

struct RichLayoutStore {
    RichLayoutStore() { entries.max_load_factor(1.0f); }

    std::unordered_map<ElementId, RichLayoutEntry> entries{1};
    int64_t seen_destroy_generation = 0;
    uint64_t layouts_built = 0;
};

// Hash over the text, base font, size, width, spacing, every family slot,
// the layout fields of each span and the engine's coverage-chain generation.
uint64_t rich_request_hash(const RichLayoutRequest& request, int chain_generation = 0) noexcept;

RichLayoutStore& rich_layout_store(UIContext& ctx);
// The element's layout for the request, laid out again only when the request
// changed. `request_hash_out` (may be null) receives the request's hash.
const TextLayout& rich_layout_for(UIContext& ctx, ElementId id, const RichLayoutRequest& request,
                                  TextLayoutEngine& engine, uint64_t* request_hash_out);

}  // namespace ui2::text
