/*
 * Measures and draws label text, whether plain, with icons or with markup. A TextCarrier bundles
 * font role, face, format and the optional render cache, and is made from the settings and then
 * adjusted by font overrides or the bold variant. Drawing and measuring both ask try_markup_layout
 * first and use plain text metrics when it returns null or a layout marked as plain. Line breaking
 * is done in unzoomed diagram units; the viewport is applied afterwards, when the text goes to the
 * context.
 */
#include "diagram/render/label_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/render/rich_text_draw.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/style/font_spec.hpp"
#include "diagram/style/rich_layout.hpp"
#include "diagram/style/rich_text_cache.hpp"
#include "diagram/text/label_text.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// The fallback is returned without a validity check, so an invalid regular face passes through to
// the caller.
ui2::FontHandle first_face(std::initializer_list<ui2::FontHandle> faces, ui2::FontHandle fallback) {
    for (ui2::FontHandle f : faces) {
        if (f.valid()) return f;
    }
    return fallback;
}

// A missing face is replaced by the nearest one present: bold italic tries bold, then italic, then
// regular, so weight is kept in preference to slant.
ui2::FontHandle face_for(const ui2::text::FontFamily& family, TextFace code) {
    switch (code) {
        case TextFace::SemiBold: return first_face({family.semibold, family.bold}, family.regular);
        case TextFace::Bold: return first_face({family.bold}, family.regular);
        case TextFace::Italic: return first_face({family.italic}, family.regular);
        case TextFace::BoldItalic: return first_face({family.bold_italic, family.bold, family.italic}, family.regular);
        default: return family.regular;
    }
}

ui2::Rect to_screen(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

RichTextCache* layout_cache_of(const TextCarrier& carrier) { return carrier.cache ? &carrier.cache->labels : nullptr; }

void draw_lines(ui2::IUIRenderContext& context, ui2::FontHandle face, std::span<const std::string> lines,
                std::int32_t font_size, std::int32_t measured_px, const ui2::TextLineBox& box, const ui2::Rect& rect,
                ui2::TextAlign h_align, ui2::TextAlign v_align, const glm::vec4& color, int layer,
                const RenderViewport& transform) {
    if (lines.empty()) return;
    // Vector targets start from the nominal font size and the others from the size the text was
    // really measured at.
    const std::int32_t handed = context.is_vector_target() ? font_size : measured_px;
    const std::int32_t px = context_text_pixel_size(context, handed, transform);
    // The line box was measured at measured_px and must grow with the glyphs. Measured at 16 and
    // drawn at 24, k is 1.5 and a line height of 20 becomes 30. The lower bound of 1 prevents a
    // division by zero.
    const float k = static_cast<float>(px) / static_cast<float>(std::max(1, measured_px));
    const ui2::TextLineBox scaled{box.line_height * k, box.line_advance * k, box.ascent * k, box.cap_height * k};
    context.draw_text_block(face, px, lines, rect, scaled, h_align, v_align, color, layer);
}

}  // namespace

// Vector output has no upper size limit; other targets are capped according to the display's DPI
// scale.
std::int32_t context_text_pixel_size(const ui2::IUIRenderContext& context, std::int32_t base,
                                     const RenderViewport& transform) noexcept {
    const std::int32_t cap =
        context.is_vector_target() ? std::numeric_limits<std::int32_t>::max() : max_text_pixel_size(context.dpi_scale());
    return quantize_text_pixel_size(base, cap, transform.zoom);
}

TextCarrier make_text_carrier(ui2::IUIRenderContext& context, const LabelSettings& settings) {
    return make_text_carrier_with_format(context, settings, settings.format);
}

TextCarrier make_text_carrier_with_format(ui2::IUIRenderContext& context, const LabelSettings& settings,
                                          LabelTextFormat format) {
    TextCarrier c;
    c.regular_font = resolve_font_entry(context, ui2::text::FontRole::ui).regular;
    c.font_role = ui2::text::FontRole::ui;
    c.format = format;
    c.monospace_font = resolve_font_entry(context, ui2::text::FontRole::monospace).regular;
    c.face = TextFace::Regular;
    c.cache = settings.layout_cache;
    c.image_renderer = settings.image_renderer;
    return c;
}

// Converts optional fields into values with flags. A value without its flag carries no meaning,
// and apply_font_override looks at the flags first.
FontOverride font_override_of(const FontSpec& font) noexcept {
    FontOverride o;
    if (font.family) {
        o.role = *font.family;
        o.has_role = true;
    }
    if (font.weight) {
        o.weight = *font.weight;
        o.has_weight = true;
    }
    if (font.style) {
        o.italic = *font.style;
        o.has_italic = true;
    }
    return o;
}

// Parts the override leaves unset keep the carrier's value. An override with just a weight, for
// example, retains role and slant.
TextCarrier apply_font_override(ui2::IUIRenderContext& context, const FontOverride& font, const TextCarrier& carrier) {
    TextCarrier c = carrier;
    if (font.has_role) c.font_role = font.role;
    ui2::text::FaceStyle style = face_style_of(carrier.face);
    if (font.has_weight) style.weight = font.weight;
    if (font.has_italic) style.italic = font.italic;
    c.face = text_face_of(style);
    // Must follow the changes to role and face, since the handle is looked up from both; earlier
    // it would belong to the previous family or style.
    c.regular_font = face_for(resolve_font_entry(context, c.font_role), c.face);
    return c;
}

TextCarrier make_bold_text_carrier(ui2::IUIRenderContext& context, const TextCarrier& carrier) {
    TextCarrier c = carrier;
    // Only the slant survives; any earlier weight is replaced by bold.
    const bool italic = face_style_of(carrier.face).italic == ui2::text::FontSlant::Italic;
    c.face = italic ? TextFace::BoldItalic : TextFace::Bold;
    c.regular_font = face_for(resolve_font_entry(context, carrier.font_role), c.face);
    return c;
}

RenderCache* config_layout_cache(const LabelSettings& settings) noexcept { return settings.layout_cache; }
RenderCache* carrier_layout_cache(const TextCarrier& carrier) noexcept { return carrier.cache; }

const ui2::text::FontFamily& label_font_family(ui2::IUIRenderContext& context, const TextCarrier& carrier) {
    return resolve_font_entry(context, carrier.font_role);
}

ui2::FontHandle default_font_face(ui2::IUIRenderContext& context) {
    return resolve_font_entry(context, ui2::text::FontRole::ui).regular;
}

namespace {

RichTextLayoutOptions markup_options(const TextCarrier& carrier, std::int32_t font_size) {
    RichTextLayoutOptions options;
    options.font_role = carrier.font_role;
    options.font_size = font_size;
    options.line_spacing = 0.0f;
    options.face = carrier.face;
    return options;
}

}  // namespace

// Keep scratch alive as long as the returned layout is in use, because the result may refer to it.
const RichTextLayout& lay_out_label_markup(const TextCarrier& carrier, std::string_view text, std::int32_t font_size,
                                           RichTextLayout& scratch, float wrap_width) {
    return *lay_out_rich_text(layout_cache_of(carrier), static_cast<LabelTextFormat>(carrier.format), text,
                              markup_options(carrier, font_size), scratch, wrap_width);
}

// Null means the text has neither markup nor icons and the caller should use plain metrics. A
// result may point into scratch, so scratch has to outlive it.
const RichTextLayout* try_markup_layout(const TextCarrier& carrier, std::int32_t font_size, std::string_view text,
                                        RichTextLayout& scratch, float wrap_width) {
    if (is_rich_text_format(carrier.format))
        return &lay_out_label_markup(carrier, text, font_size, scratch, std::max(0.0f, wrap_width));
    if (!has_label_icons(text)) return nullptr;
    // Plain text with icons is laid out afresh on each call and does not go through the carrier's
    // cache.
    scratch = compute_rich_text_layout(plain_label_rich_text(text), markup_options(carrier, font_size),
                                       std::max(0.0f, wrap_width));
    return &scratch;
}

void draw_label_text(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size,
                     std::string_view text, const TextPlacement& placement, const glm::vec4& color, int layer,
                     const RenderViewport& transform) {
    if (text.empty()) return;
    // Text too small at this zoom is dropped before any layout work is done.
    if (!text_is_drawn(text_pixel_size(font_size, transform), transform)) return;

    const float s = transform.zoom;
    ui2::Rect rect = placement.rect;
    float wrap = rect.width;
    if (placement.screen_space) {
        // Wrapping works in diagram units, so a screen width is divided by the zoom: 200 pixels at
        // zoom 2 wrap at 100. At zoom 0 the division is skipped.
        if (s > 0.0f) wrap = rect.width / s;
    } else {
        rect = to_screen(rect, transform);
    }
    const ui2::TextAlign line_align = placement.has_line_align ? placement.line_align : placement.block_align;

    // Declared outside the if because text may later view a string inside this layout, and it is
    // still read after that block ends.
    RichTextLayout scratch;
    if (const RichTextLayout* rich_layout = try_markup_layout(carrier, font_size, text, scratch, wrap)) {
        const RichTextLayout& layout = *rich_layout;
        if (!layout.is_plain) {
            RichTextPlacement rich;
            rich.x = rect.x;
            rich.y = rect.y;
            rich.w = rect.width;
            rich.h = rect.height;
            rich.align = placement.block_align;
            rich.line_align = line_align;
            rich.vertical_align = placement.vertical_align;
            // A non-empty range is given in diagram units and converted here; otherwise the rules
            // span the text rectangle, which is already in screen units.
            if (placement.range_x0 < placement.range_x1) {
                rich.rule_x0 = placement.range_x0 * s + transform.offset.x;
                rich.rule_x1 = placement.range_x1 * s + transform.offset.x;
            } else {
                rich.rule_x0 = rect.x;
                rich.rule_x1 = rect.x + rect.width;
            }
            rich.color = color;
            rich.z = layer;
            draw_rich_text(context, layout, carrier, font_size, rich, transform);
            return;
        }
        // The layout asked for plain drawing: its text, without the markup.
        text = layout.plain_text;
        // Markup can consist of nothing but tags and leave no text to draw.
        if (text.empty()) return;
    }

    // Measuring at the nominal size instead of the zoomed one keeps the line breaks of
    // diagram-space labels the same at every zoom.
    const layout::ITextMetrics& metrics =
        layout::cached_thread_metrics(carrier.font_role, face_style_of(carrier.face), font_size);
    const layout::MeasuredText& measured = metrics.measure(text, placement.layout_option, wrap);
    std::vector<std::string> local;
    // The cache lends its line buffer to avoid allocations. The next label drawn through the same
    // cache overwrites it, so the lines must not be kept beyond this call.
    std::vector<std::string>& lines = carrier.cache ? carrier.cache->line_scratch : local;
    layout::line_texts(text, measured.lines, lines);

    // Start-aligned lines in a centred or end-aligned block need the whole block shifted. With
    // wrap 100, a measured width of 60 and zoom 2, centring gives dx = 20, so the rectangle starts
    // 40 pixels further right and is 40 narrower.
    if (line_align == ui2::TextAlign::Start && placement.block_align != ui2::TextAlign::Start) {
        float dx = std::max(0.0f, wrap - measured.width);
        if (placement.block_align == ui2::TextAlign::Centre) dx *= 0.5f;
        rect.x += dx * s;
        rect.width -= dx * s;
    }
    draw_lines(context, carrier.regular_font, lines, font_size, measured.font_size, measured.line_box, rect,
               line_align, placement.vertical_align, color, layer, transform);
}

void draw_text_row(ui2::IUIRenderContext& context, std::string_view text, const ui2::Rect& row,
                   const TextCarrier& carrier, std::int32_t font_size, ui2::TextAlign block_align,
                   const glm::vec4& color, const RenderViewport& transform, int layer) {
    // Written as a negation so that a NaN height is rejected along with zero and negative ones.
    if (!(row.height > 0.0f)) return;
    TextPlacement placement;
    placement.rect = row;
    placement.block_align = block_align;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, carrier, font_size, text, placement, color, layer, transform);
}

void draw_fitted_label(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size,
                       std::string_view text, const NodeShapeGeometry& shape, const glm::vec4& color, int layer,
                       const RenderViewport& transform) {
    const ui2::Rect box = common::shape_text_rect(shape, {6.0f, 6.0f}, {0.0f, 0.0f});
    TextPlacement placement;
    placement.rect = box;
    placement.block_align = ui2::TextAlign::Start;
    placement.line_align = ui2::TextAlign::Start;
    placement.has_line_align = true;
    placement.vertical_align = ui2::TextAlign::Centre;
    // The text wraps inside the padded text area, but rules in the markup run across the full
    // width of the shape's box.
    placement.range_x0 = shape.box.x;
    placement.range_x1 = shape.box.x + shape.box.width;
    draw_label_text(context, carrier, font_size, text, placement, color, layer, transform);
}

// Takes lines that are already broken and measured, so nothing is wrapped again; pixel_size must
// be the size line_box was measured at.
void draw_text_lines(ui2::IUIRenderContext& context, ui2::FontHandle face, const MeasuredLines& lines,
                     std::int32_t font_size, const ui2::Rect& rect, ui2::TextAlign h_align, ui2::TextAlign v_align,
                     const glm::vec4& color, int layer, const RenderViewport& transform) {
    draw_lines(context, face, lines.lines, font_size, lines.pixel_size, lines.line_box, rect, h_align, v_align,
               color, layer, transform);
}

// Follows the same choice between markup and plain text as draw_label_text, so that measured and
// drawn sizes come from the same kind of layout. Explicit spans take precedence and are measured
// by the context. The viewport plays no part in the result.
glm::vec2 measure_label(ui2::IUIRenderContext& context, const TextCarrier& carrier,
                        const ui2::text::FontFamily& family, std::int32_t font_size, std::string_view text,
                        std::span<const ui2::text::RichTextSpan> spans) {
    if (!spans.empty()) {
        const ui2::TextLayoutSummary summary =
            context.layout_styled_text(carrier.regular_font, family, font_size, text, spans.data(), spans.size());
        return {summary.width, summary.height};
    }
    RichTextLayout scratch;
    if (const RichTextLayout* layout = try_markup_layout(carrier, font_size, text, scratch, 0.0f)) {
        if (!layout->is_plain) return {layout->width, layout->height};
        text = layout->plain_text;
    }
    const layout::ITextMetrics& metrics =
        layout::cached_thread_metrics(carrier.font_role, face_style_of(carrier.face), font_size);
    // The text has had its markup removed by now, so it is measured as Plain; parsing it again
    // could take literal characters for markup.
    const auto [w, h] = layout::measure_markup_text(metrics, LabelTextFormat::Plain, text);
    return {w, h};
}

}  // namespace diagram::render
