#pragma once

// Recorded glyph quads kept per element slot, so unchanged text is replayed
// with one batched backend call instead of being shaped again.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/text_renderer.hpp"

namespace ui2 {

namespace text {
class IGlyphProvider;
}

// One recorded glyph in the form draw_quads takes it.
using GlyphQuad = TexturedQuad;

// One text draw: colour, alignments, size, wrap and box widths, line factor,
// z, box height and pixel snap.
using TextRunStyle = text::TextDrawOptions;

// The glyph-atlas pages a slot's quads sample from.
struct PageDeps {
    static constexpr int kMaxPages = 8;

    int32_t count = 0;
    std::array<int32_t, kMaxPages> pages{};
    std::array<int32_t, kMaxPages> generations{};
    int32_t atlas_generation = 0;
    bool invalid = false;  // a ninth page was needed; forces a rebuild

    void add(int32_t page, int32_t generation);
    void reset() noexcept;
};

struct GlyphQuadSlot {
    std::vector<GlyphQuad> quads;
    uint64_t key = 0;
    PageDeps deps;

    // Empties the quads and the page record before a rebuild.
    void clear_for_rebuild() noexcept;
};

// The rich-label slot also keeps the solid quads of backgrounds and decorations.
struct RichGlyphSlot : GlyphQuadSlot {
    std::vector<SolidInstance> solids;
};

// One text draw recorded by a backend render context.
struct DeferredTextDraw {
    FontHandle font{};
    int32_t size = 0;  // already capped
    std::string text;
    glm::vec2 position{0.0f};
    glm::vec4 color{1.0f};
    int32_t z = 0;
    bool in_rect = false;  // position is ignored when set
    Rect rect{};
    TextAlign h_align = TextAlign::Start;
    TextAlign v_align = TextAlign::Start;
};

// Per element slot: four glyph-quad slots, the deferred text list and the
// width cache of backend render contexts.
struct RenderCacheEntry {
    RenderCacheEntry();

    GlyphQuadSlot plain;
    RichGlyphSlot rich;
    GlyphQuadSlot spans;
    GlyphQuadSlot context;
    std::vector<DeferredTextDraw> deferred;
    std::unordered_map<uint64_t, float> widths;
};

// Receiver of emitted glyphs: records each quad in the slot, draws it at once
// and notes the atlas page it samples.
class GlyphQuadSink {
public:
    GlyphQuadSink(GlyphQuadSlot& slot, IUIRenderBackend& backend, const text::IGlyphProvider* glyphs) noexcept
        : slot_(slot), backend_(backend), glyphs_(glyphs) {}

    void append(const GlyphQuad& quad);

    GlyphQuadSlot& slot() noexcept { return slot_; }

private:
    GlyphQuadSlot& slot_;
    IUIRenderBackend& backend_;
    const text::IGlyphProvider* glyphs_;
};

}  // namespace ui2
