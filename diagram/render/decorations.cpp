/*
 * Places and draws the texts around a diagram: rows stacked above and below the content, a boxed
 * legend, and captions centred over given bounds. layout_decorations turns the texts into
 * rectangles and total bounds, and draw_decorations fills those rectangles, so both need the same
 * texts and style. Titles and part captions take a shorter path, where one rectangle function
 * serves both drawing and growing the bounds.
 */
#include "diagram/render/decorations.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/label_text.hpp"

namespace diagram::render {

namespace {

// Shared by measuring and drawing, so that a caption's rectangle fits the text put in it.
constexpr std::int32_t kCaptionSize = 18;

// Counts newlines, so a trailing one adds a line: "a" followed by a newline is 2. Empty text is 0,
// which lets the layout drop the row together with its gap.
int line_count(std::string_view text) {
    if (text.empty()) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

float row_height(std::string_view text, float line_height) {
    return static_cast<float>(line_count(text)) * line_height;
}

const layout::ITextMetrics& caption_metrics() {
    return layout::cached_thread_metrics(ui2::text::FontRole::ui, {}, kCaptionSize);
}

// Centred in the caption's rectangle over the bounds.
void draw_caption_text(ui2::IUIRenderContext& context, std::string_view text, const geometry::Bounds& bounds,
                       const TextCarrier& carrier, const RenderViewport& transform, int layer,
                       const glm::vec4& color) {
    TextPlacement placement;
    placement.rect = part_caption_rect(text, bounds);
    placement.block_align = ui2::TextAlign::Centre;
    placement.vertical_align = ui2::TextAlign::Centre;
    draw_label_text(context, carrier, kCaptionSize, text, placement, color, layer, transform);
}

}  // namespace

BoxStyle default_legend_box() noexcept {
    BoxStyle b;  // the fields that differ from a plain box
    b.fill = {0.91f, 0.91f, 0.91f, 1.0f};
    b.stroke = {0.35f, 0.35f, 0.35f, 1.0f};
    b.corner_radius = 7.5f;
    b.title_font_size = 11;
    b.title_color = {0.3f, 0.4f, 0.55f, 1.0f};
    return b;
}

glm::vec2 measure_text_block(std::string_view text, const TextBlockStyle& style) {
    if (text.empty()) return {0.0f, 0.0f};
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, style.font_size);
    const layout::MeasuredText& measured = metrics.measure(text, 0, 0.0f);
    const auto lines = static_cast<float>(std::max<std::size_t>(1, measured.lines.size()));
    return {measured.width + 2 * style.padding, lines * style.line_height + 2 * style.padding};
}

bool has_decorations(const Decorations& d, std::string_view title) noexcept {
    return !d.header.empty() || !d.footer.empty() || !d.caption.empty() || !d.legend.empty() || !title.empty();
}

DecorationLayout layout_decorations(const Decorations& d, std::string_view title, const ui2::Rect& content,
                                    const DecorationStyle& style) {
    DecorationLayout out;
    const float x = content.x, w = content.width, g = style.gap;
    const glm::vec2 legend = measure_text_block(
        d.legend, {style.legend_font_size, style.legend_line_height, style.legend_padding});
    // Centred unless the placement says left or right. A legend wider than the content sticks out:
    // 140 against 100 starts at x - 20 when centred and at x - 40 when right-aligned.
    float legend_x = x + (w - legend.x) / 2.0f;
    if (d.legend_placement.horizontal == HorizontalAlignment::Left) legend_x = x;
    if (d.legend_placement.horizontal == HorizontalAlignment::Right) legend_x = x + w - legend.x;

    float top = content.y;
    // Stacks a row outward from the running top edge. With top at 100 and a gap of 10, a height of
    // 20 moves top to 70 and the row covers 70 to 90. A zero height leaves top alone and adds no
    // gap.
    const auto above = [&](ui2::Rect& row, float height, float row_x, float row_w) {
        if (!(height > 0.0f)) {
            row = {row_x, top, row_w, 0.0f};
            return;
        }
        top -= g + height;
        row = {row_x, top, row_w, height};
    };
    float bottom = content.y + content.height;
    // Mirror of above: the row starts one gap below the running bottom edge, which then moves to
    // the row's lower end.
    const auto below = [&](ui2::Rect& row, float height, float row_x, float row_w) {
        if (!(height > 0.0f)) {
            row = {row_x, bottom, row_w, 0.0f};
            return;
        }
        row = {row_x, bottom + g, row_w, height};
        bottom += g + height;
    };
    const bool legend_top = d.legend_placement.vertical == VerticalAlignment::Top;
    // The call order is the order on screen from the content outward, here legend, title, header.
    // Below the content it is legend, caption, footer.
    if (legend_top) above(out.legend, legend.y, legend_x, legend.x);
    above(out.title, row_height(title, style.title_line_height), x, w);
    above(out.header, row_height(d.header, style.header_line_height), x, w);
    if (!legend_top) below(out.legend, legend.y, legend_x, legend.x);
    below(out.caption, row_height(d.caption, style.caption_line_height), x, w);
    below(out.footer, row_height(d.footer, style.header_line_height), x, w);

    // The other rows take the content's x and width whatever their text measures, so only the
    // legend can widen the bounds.
    float left = x, right = x + w;
    if (out.legend.height > 0.0f) {
        left = std::min(left, out.legend.x);
        right = std::max(right, out.legend.x + out.legend.width);
    }
    out.bounds = {left, top, right - left, bottom - top};
    return out;
}

void draw_decorations(ui2::IUIRenderContext& context, const Decorations& d, std::string_view title,
                      const DecorationLayout& layout, const DecorationStyle& style, const TextCarrier& carrier,
                      const RenderViewport& transform, int text_layer, int box_layer) {
    draw_text_row(context, d.header, layout.header, carrier, style.header_font_size, ui2::TextAlign::End,
                  style.header_color, transform,
                  text_layer);
    draw_text_row(context, title, layout.title, carrier, style.title_font_size, ui2::TextAlign::Centre,
                  style.title_color, transform,
                  text_layer);
    draw_text_row(context, d.caption, layout.caption, carrier, style.caption_font_size, ui2::TextAlign::Centre,
                  style.caption_color,
                  transform, text_layer);
    // The footer borrows the header's font size and colour, just as its row height in the layout
    // borrows the header's line height.
    draw_text_row(context, d.footer, layout.footer, carrier, style.header_font_size, ui2::TextAlign::Centre,
                  style.header_color, transform,
                  text_layer);
    if (layout.legend.height > 0.0f) {
        draw_node_box(context, "", layout.legend, style.legend_box, carrier, transform, box_layer);
        // Takes off the padding that measure_text_block added, which brings the text area back to
        // the measured size. The clamps keep a very small rectangle from getting a negative size.
        const float p = style.legend_padding;
        const ui2::Rect inner{layout.legend.x + p, layout.legend.y + p, std::max(0.0f, layout.legend.width - 2 * p),
                              std::max(0.0f, layout.legend.height - 2 * p)};
        draw_text_row(context, d.legend, inner, carrier, style.legend_font_size, ui2::TextAlign::Start,
                      style.legend_color, transform,
                      text_layer);
    }
}

// A kind without a case here silently gets the default traits.
DecorationTraits decoration_traits_of_kind(DiagramType kind) noexcept {
    switch (kind) {
        case DiagramType::Sequence:
        case DiagramType::PlantumlSequence: return {1, 2, 0};
        case DiagramType::Class:
        case DiagramType::Gantt:
        case DiagramType::PlantumlClass:
        case DiagramType::PlantumlGantt: return {1, 1, 1};
        case DiagramType::C4Context:
        case DiagramType::C4Container:
        case DiagramType::C4Component:
        case DiagramType::C4Dynamic:
        case DiagramType::C4Deployment:
        case DiagramType::PlantumlC4Context:
        case DiagramType::PlantumlC4Container:
        case DiagramType::PlantumlC4Component:
        case DiagramType::PlantumlC4Dynamic:
        case DiagramType::PlantumlC4Deployment: return {0, 0, 2};
        case DiagramType::PlantumlComponent: return {0, 1, 1};
        default: return {};
    }
}

// Expects the bounds of the drawing alone. Bounds already grown by extend_by_title would put the
// title another row higher.
void draw_diagram_title(ui2::IUIRenderContext& context, std::string_view title, const geometry::Bounds& drawing,
                        const TextCarrier& carrier, const RenderViewport& transform, int layer) {
    if (title.empty()) return;
    draw_caption_text(context, title, drawing, carrier, transform, layer, DecorationStyle{}.title_color);
}

geometry::Bounds extend_by_title(const geometry::Bounds& drawing, std::string_view title) {
    geometry::Bounds out = drawing;
    // extend_bounds_by_caption reserves a line even for empty text, so this test is what keeps the
    // bounds of an untitled drawing unchanged.
    if (!title.empty()) extend_bounds_by_caption(title, out);
    return out;
}

// Empty text is enough here, because only the font's line advance is wanted.
float part_caption_line_height() { return caption_metrics().measure("", 0, 0.0f).line_box.line_advance; }

// The rectangle is at least as wide as the bounds and stays centred on them: for bounds from 0 to
// 100 and text 139.2 wide, the width is 140 and x is -20. Its lower edge lies 24 above min_y.
ui2::Rect part_caption_rect(std::string_view text, const geometry::Bounds& bounds) {
    const layout::MeasuredText& measured = caption_metrics().measure(text, 0, 0.0f);
    const float part = bounds.max_x - bounds.min_x;
    const float width = std::max(std::ceil(measured.width), part);
    const auto lines = static_cast<float>(std::max<std::size_t>(1, measured.lines.size()));
    const float height = lines * part_caption_line_height();
    return {bounds.min_x + (part - width) / 2.0f, bounds.min_y - height - 24.0f, width, height};
}

void draw_part_caption(ui2::IUIRenderContext& context, std::string_view text, const geometry::Bounds& bounds,
                       const TextCarrier& carrier, const RenderViewport& transform, int layer) {
    draw_caption_text(context, text, bounds, carrier, transform, layer, {0.12f, 0.14f, 0.18f, 1.0f});
}

// The caption lies above min_y, so max_y stays as it is. The rectangle is worked out from the
// bounds passed in, so a second call with the same text would reserve room for a second caption.
void extend_bounds_by_caption(std::string_view text, geometry::Bounds& bounds) {
    const ui2::Rect r = part_caption_rect(text, bounds);
    bounds.min_x = std::min(bounds.min_x, r.x);
    bounds.min_y = std::min(bounds.min_y, r.y);
    bounds.max_x = std::max(bounds.max_x, r.x + r.width);
}

}  // namespace diagram::render
