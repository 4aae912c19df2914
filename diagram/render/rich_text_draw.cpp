/*
 * Draws a finished rich text layout: text lines with list markers, separators with or without a
 * title, and table rows. draw_rich_text aligns the block, scales layout units by the zoom and
 * walks the lines, while RichTextPainter draws the content of one line or cell. Content is either
 * one styled run or a row of segments holding icons, images or text. Nothing is measured or
 * wrapped here; positions and widths come from the layout.
 */
#include "diagram/render/rich_text_draw.hpp"
#include "diagram/render/render_cache.hpp"

#include "ui2/render_context/render_context.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::render {

const ui2::text::FontFamily& resolve_font_entry(ui2::IUIRenderContext& context, ui2::text::FontRole role) {
    return context.resolve_font_role(static_cast<std::uint8_t>(role));
}

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The cast needs TextFace and FontStyle to number their faces alike; a value added to one must be
// matched in the other.
ui2::text::FontStyle font_style_of(TextFace face) { return static_cast<ui2::text::FontStyle>(face); }

bool has_title(const RichTextLineContent& content) {
    return !content.styled.text.empty() || !content.segments.empty();
}

// Holds what stays the same for one draw_rich_text call. Most members are references, so a painter
// must not outlive the context, style, transform and placement it was made from.
class RichTextPainter {
public:
    RichTextPainter(ui2::IUIRenderContext& context, const TextCarrier& style, int px,
                    const RenderViewport& transform, const RichTextPlacement& placement, int font_size)
        : context_(context),
          style_(style),
          entry_(resolve_font_entry(context, style.font_role)),
          px_(px),
          s_(transform.zoom),
          font_size_(static_cast<float>(font_size)),
          transform_(transform),
          placement_(placement) {}

    float scale() const { return s_; }
    float font_size() const { return font_size_; }

    void draw_styled(const StyledLineText& styled, float x, float y, float w, float h) {
        if (styled.text.empty()) return;
        std::vector<ui2::text::RichTextSpan> local;
        // With a cache the span buffer is reused to save an allocation per run. Each call
        // overwrites it, so its contents matter only until draw_styled_text returns. The copy is
        // needed because the spans are changed below while the layout stays const.
        std::vector<ui2::text::RichTextSpan>& spans = style_.cache ? style_.cache->span_scratch : local;
        spans.assign(styled.spans.begin(), styled.spans.end());
        if (style_.monospace_font.valid()) {
            const ui2::text::FontFamily& mono = resolve_font_entry(context_, ui2::text::FontRole::monospace);
            for (std::uint64_t index : styled.monospace_spans) {
                // An index past the last span is ignored instead of being read out of bounds.
                if (index >= spans.size()) continue;
                ui2::text::RichTextSpan& span = spans[index];
                // A span's own style wins over the face of the whole text, so bold code inside
                // regular text stays bold.
                const ui2::text::FontStyle face = span.font_style.value_or(font_style_of(style_.face));
                ui2::FontHandle handle = ui2::text::family_face(mono, face);
                // Falls back to the style's single monospace font when the family has no regular
                // face, in which case the requested bold or italic is not applied.
                if (!mono.regular.valid()) handle = style_.monospace_font;
                span.font = handle;
            }
        }
        for (ui2::text::RichTextSpan& span : spans) {
            // Spans carry unzoomed sizes. Only those that set a size are converted; the others
            // follow px_, which is already zoomed.
            if (span.size_px) span.size_px = text_pixel_size(*span.size_px, transform_);
            // Rounds to whole pixels, halves away from zero: an offset of 3 at zoom 1.5 is 4.5 and
            // becomes 5, and -3 becomes -5.
            span.baseline_offset = static_cast<std::int32_t>(std::round(static_cast<float>(span.baseline_offset) * s_));
        }
        // The rectangle is wider than the layout's width, 100 becoming 133, to leave room for text
        // that comes out wider at the drawn size. Start alignment keeps the extra from shifting
        // the text.
        context_.draw_styled_text(style_.regular_font, entry_, px_, styled.text, spans.data(), spans.size(),
                                  ui2::Rect{x, y, w * 1.25f + 8.0f, h}, ui2::TextAlign::Start, ui2::TextAlign::Start,
                                  placement_.color, placement_.z);
    }

    void draw_marker_text(const std::string& text, float x, float y, float w, float h) {
        context_.draw_styled_text(style_.regular_font, entry_, px_, text, nullptr, 0, ui2::Rect{x, y, w, h},
                                  ui2::TextAlign::Start, ui2::TextAlign::Start, placement_.color, placement_.z);
    }

    void draw_content(const RichTextLineContent& content, float x, float y, float w, float h) {
        if (content.segments.empty()) {
            draw_styled(content.styled, x, y, w, h);
            return;
        }
        // Null when the context does not also implement LinkRegion; links are then drawn as usual
        // but not registered.
        auto* links = dynamic_cast<LinkRegion*>(&context_);
        for (const RichTextSegment& segment : content.segments) {
            const float sw = s_ * segment.width;
            // Icons and images get a square as wide as the segment, centred on the line: a width
            // of 12 in a height of 20 starts 4 below the top, and one wider than the line is tall
            // sticks out equally on both sides.
            const ui2::Rect square{x, y + (h - sw) / 2.0f, sw, sw};
            if (!segment.icon.empty()) {
                // An emoji is tinted white instead of with the text colour, which would otherwise
                // recolour it.
                const bool emoji = segment.icon.size() >= 6 && segment.icon.compare(0, 6, "emoji-") == 0;
                context_.draw_icon(segment.icon, square, emoji ? kWhite : placement_.color, placement_.z);
            } else if (!segment.image.empty() && style_.image_renderer && *style_.image_renderer) {
                if ((*style_.image_renderer)(context_, segment.image, square, placement_.z) == ImageDrawResult::unavailable)
                    draw_styled(segment.styled, x, y, sw, h);
            } else {
                draw_styled(segment.styled, x, y, sw, h);
            }
            // The region covers the full line height, not just the square, and sits one step above
            // the text.
            if (!segment.link.empty() && links)
                links->add_link(segment.link, ui2::Rect{x, y, sw, h}, placement_.z + 1);
            x += sw;
        }
    }

    // The thickness never drops below 1, so rules stay visible when zoomed out. The two lines of a
    // double rule lie one scaled unit either side of yc: 2 apart at zoom 1, 4 at zoom 2.
    void draw_separator_segment(float a, float b, float yc, SeparatorStyle rule) {
        const float t = std::max(s_, 1.0f);
        switch (rule) {
            case SeparatorStyle::Single:
                context_.draw_line({a, yc}, {b, yc}, placement_.color, placement_.z, t);
                break;
            case SeparatorStyle::Double:
                context_.draw_line({a, yc - s_}, {b, yc - s_}, placement_.color, placement_.z, t);
                context_.draw_line({a, yc + s_}, {b, yc + s_}, placement_.color, placement_.z, t);
                break;
            case SeparatorStyle::Dotted:
                context_.draw_dashed_line({a, yc}, {b, yc}, placement_.color, placement_.z, 2.0f * s_, t);
                break;
        }
    }

    ui2::IUIRenderContext& context() { return context_; }
    const RichTextPlacement& placement() const { return placement_; }

private:
    ui2::IUIRenderContext& context_;
    const TextCarrier& style_;
    const ui2::text::FontFamily& entry_;
    int px_;
    float s_;
    float font_size_;
    const RenderViewport& transform_;
    const RichTextPlacement& placement_;
};

// Offset of something of the given size within the room, for either axis. It goes negative when
// the size is larger: centring 120 in 100 gives -10, an equal overhang on both sides.
float aligned(ui2::TextAlign align, float room, float size) {
    if (align == ui2::TextAlign::Centre) return (room - size) / 2.0f;
    if (align == ui2::TextAlign::End) return room - size;
    return 0.0f;
}

}  // namespace

void draw_rich_text(ui2::IUIRenderContext& context, const RichTextLayout& layout, const TextCarrier& style,
                    int font_size, const RichTextPlacement& placement, const RenderViewport& transform) {
    const int px = text_pixel_size(font_size, transform);
    // Text that is not drawn at this zoom takes its markers, rules and table grid with it.
    if (!text_is_drawn(px, transform)) return;
    RichTextPainter painter(context, style, px, transform, placement, font_size);
    const float s = painter.scale();
    const float F = painter.font_size();
    const float T = std::max(s, 1.0f);
    const float W = layout.width * s;
    const float H = layout.height * s;
    const float ox = placement.x + aligned(placement.align, placement.w, W);
    const float oy = placement.y + aligned(placement.vertical_align, placement.h, H);

    for (const RichTextLine& line : layout.lines) {
        // The block was aligned in the placement above; here each line is aligned within the
        // block's width.
        const float lx = ox + aligned(placement.line_align, W, line.width * s);
        if (line.kind == RichTextLineKind::Separator) {
            const float yc = oy + s * (line.y + line.advance / 2.0f);
            float x0 = ox, x1 = ox + W;
            // A placement may give the rules a span of their own, for instance wider than the
            // text. These values are used as they are, without zoom or offset.
            if (placement.rule_x1 > placement.rule_x0) {
                x0 = placement.rule_x0;
                x1 = placement.rule_x1;
            }
            if (!has_title(line.content)) {
                if (x0 < x1) painter.draw_separator_segment(x0, x1, yc, line.rule_style);
                continue;
            }
            // The title is centred in the rule with a gap on either side. At zoom 1, with a rule
            // from 0 to 200, line width 100, indent 10 and font size 12, the title is 80 wide and
            // starts at 60, the gap is 3, and the rules run 0 to 57 and 143 to 200.
            const float tw = (line.width - 2.0f * line.indent) * s;
            const float tl = x0 + ((x1 - x0) - tw) / 2.0f;
            const float gap = 0.25f * F * s;
            // A side with no room left gets no rule, so a long title never causes a line drawn
            // backwards.
            if (x0 < tl - gap) painter.draw_separator_segment(x0, tl - gap, yc, line.rule_style);
            if (tl + tw + gap < x1) painter.draw_separator_segment(tl + tw + gap, x1, yc, line.rule_style);
            painter.draw_content(line.content, tl, oy + s * line.y, tw, s * line.advance);
            continue;
        }
        if (line.kind == RichTextLineKind::TableRow) {
            const float top = oy + s * line.y;
            const float bottom = top + s * line.advance;
            const float grid = T / 2.0f;
            for (const RichTextTableCell& cell : line.cells) {
                const float cx = lx + s * cell.x;
                // The background goes first because the content and grid lines share its z.
                if (cell.background) context.fill_rect(ui2::Rect{cx, top, s * cell.width, bottom - top}, *cell.background,
                                                       placement.z);
                painter.draw_content(cell.content, cx + s * line.indent, top, s * cell.width, bottom - top);
                // Each cell draws only its left edge, so shared edges are not drawn twice. The row
                // adds its right and top edges after the loop, and only the last row closes the
                // bottom.
                context.draw_line({cx, top}, {cx, bottom}, placement.color, placement.z, grid);
            }
            const float rx = lx + s * line.width;
            context.draw_line({rx, top}, {rx, bottom}, placement.color, placement.z, grid);
            context.draw_line({lx, top}, {rx, top}, placement.color, placement.z, grid);
            if (line.is_last_row) context.draw_line({lx, bottom}, {rx, bottom}, placement.color, placement.z, grid);
            continue;
        }
        const float mx = lx + s * line.marker_x;
        // Centre height for disc and square: 0.36 of the font size above the baseline, which is
        // 3.6 units for a size of 10. Numbers do not use it; they are laid out from the line's top
        // like the text.
        const float my = oy + s * (line.y + line.ascent) - 0.36f * F * s;
        const float ms = s * line.marker_size;
        switch (line.marker_kind) {
            case ListMarkerKind::Disc: context.fill_circle({mx, my}, placement.color, placement.z, ms / 2.0f); break;
            case ListMarkerKind::Square:
                context.fill_rect(ui2::Rect{mx - ms / 2.0f, my - ms / 2.0f, ms, ms}, placement.color, placement.z);
                break;
            case ListMarkerKind::Number:
                // The number gets the space between marker and text, widened in the same way as a
                // styled run.
                painter.draw_marker_text(line.marker_text, mx, oy + s * line.y,
                                         (line.indent - line.marker_x) * s * 1.25f + 8.0f, s * line.advance);
                break;
            default: break;
        }
        // The line's width includes its indent, so the indent is taken off again for the content.
        painter.draw_content(line.content, lx + s * line.indent, oy + s * line.y, s * (line.width - line.indent),
                             s * line.advance);
    }
}

}  // namespace diagram::render
