// Labels with rich spans: per-span colours, faces, backgrounds and
// decorations, recorded per element slot and replayed as two batches.

#include "cached_text_replay.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/element_renderer/render_hash.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/rich_layout_store.hpp"

namespace ui2 {

namespace {

// Offsets are hashed along with the styling, so moving a span changes the key even if its look
// stays the same.
uint64_t rich_spans_key(const std::vector<text::RichTextSpan>& spans) {
    using render_hash::mix;
    uint64_t h = render_hash::kOffsetBasis;
    for (const text::RichTextSpan& span : spans) {
        h = render_hash::mix_i32(h, span.start);
        h = render_hash::mix_i32(h, span.end);
        if (span.color) h = mix(h, render_hash::pack_color(*span.color));
        h = mix(h, span.underline ? 1u : 0u);
        h = mix(h, span.strikethrough ? 1u : 0u);
        h = mix(h, span.wavy_underline ? 1u : 0u);
        if (span.background) h = mix(h, render_hash::pack_color(*span.background));
        if (span.font) h = mix(h, span.font->raw());
        if (span.size_px) h = render_hash::mix_i32(h, *span.size_px);
        if (span.font_style) h = mix(h, static_cast<uint64_t>(*span.font_style));
        if (span.decoration_color) h = mix(h, render_hash::pack_color(*span.decoration_color));
        h = render_hash::mix_i32(h, span.baseline_offset);
    }
    return h;
}

}  // namespace

// Lays the label out through the shared rich layout store, then replays the recorded quads and
// solids or rebuilds them when the key or the glyph atlas calls for it. Drawing needs a current
// cache entry; without one the label is skipped.
void UIRenderer::render_rich_label(Element& element, const LabelTrait& label, const LabelTextRequest& request,
                                   glm::vec2 anchor) {
    // The warning bit stays set on the element, so the message appears once and not on every
    // frame.
    if (label.decoration != 0 && (element.render_once_warnings & RenderWarn::RichDecorationIgnored) == 0) {
        element.render_once_warnings =
            static_cast<uint16_t>(element.render_once_warnings | RenderWarn::RichDecorationIgnored);
        log::write_line(log::Level::Warn,
                        "UIRenderer: LabelTrait::decoration is ignored when rich_spans is set — use "
                        "RichTextSpan::with_underline() / with_strikethrough() instead");
    }
    RenderCacheEntry* entry = current_entry();
    if (entry == nullptr || !text_.usable()) return;

    const FontFamilyHandles& f = label.style.family;
    const text::FontFamily family{f.regular, f.bold, f.italic, f.bold_italic, f.semibold};
    text::RichLayoutRequest rich;
    rich.font = request.font;
    // The request keeps a pointer to this local, so family has to stay in scope until
    // rich_layout_for returns.
    rich.family = &family;
    rich.text = request.text;
    rich.spans = label.rich_spans.data();
    rich.span_count = label.rich_spans.size();
    rich.size_px = request.style.size_px;
    rich.max_width = request.wraps ? request.wrap_width : 0.0f;
    rich.line_spacing = request.style.line_spacing;
    uint64_t layout_hash = 0;
    const text::TextLayout& layout = text::rich_layout_for(*context_, element.id, rich, *text_.engine, &layout_hash);

    TextRunStyle style = request.style;
    // Line breaks are already fixed in the layout by max_width, so the drawing style carries no
    // wrap width of its own.
    style.wrap_width = 0.0f;
    // Joins the store's hash with the request's text and style key, so a change in either leads to
    // new quads.
    const uint64_t layout_key =
        (layout_hash ^ label_style_key(request, label_text_hash(request.text))) * render_hash::kPrime;
    uint64_t key = ((rich_spans_key(label.rich_spans) ^ layout_key) * render_hash::kPrime);
    key = text_style_hash(key, style);
    // The recorded quads hold final positions, colours and layers, so these belong in the key.
    // Leaving out the anchor would replay a moved label at its old place.
    key = render_hash::mix(key, render_hash::quantise(anchor.x));
    key = render_hash::mix(key, render_hash::quantise(anchor.y));
    key = render_hash::mix(key, render_hash::pack_color(style.color));
    key = render_hash::mix_i32(key, style.layer);

    RichGlyphSlot& slot = entry->rich;
    const text::IGlyphProvider* glyphs = text_.glyphs;
    const auto g = static_cast<int32_t>(glyphs->generation());
    if (slot_needs_rebuild(slot, key, glyphs, g)) {
        slot.clear_for_rebuild();
        // The solids are a separate list that clear_for_rebuild() does not empty for a plain glyph
        // slot, so they are cleared beside the quads before both are filled again.
        slot.solids.clear();
        text_.renderer->build_draw_lists(layout, anchor.x, anchor.y, style, label.rich_spans.data(),
                                         label.rich_spans.size(), dpi_scale_, slot.quads, slot.solids);
        // build_draw_lists fills the vector directly and bypasses GlyphQuadSink, so the page
        // dependencies are gathered here. Without them a change to an atlas page could not be
        // traced to this slot.
        for (const GlyphQuad& quad : slot.quads) {
            const int page = glyphs->page_index_of(quad.texture);
            if (page >= 0) slot.deps.add(page, static_cast<int32_t>(glyphs->page_generation(page)));
        }
        slot.key = key;
    }
    // Set after a replay as well as a rebuild. It must follow clear_for_rebuild(), whose
    // dependency reset puts the generation back to zero.
    slot.deps.atlas_generation = g;
    if (!slot.quads.empty()) backend_.draw_quads(slot.quads.data(), slot.quads.size());
    if (!slot.solids.empty()) backend_.draw_solid_instances(slot.solids.data(), slot.solids.size());
}

}  // namespace ui2
