/*
 * Settles which label text a node shows, whether that text needs rich layout, and which part of
 * the node's box is left for text or an icon. The rectangles come back in the same space as the
 * box passed in, with no zoom applied. The display text and the test for a label outside the shape
 * share one rule for hidden labels, so the two agree on when nothing is shown.
 */
#include "diagram/render/node_label.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/label_text_format.hpp"
#include "diagram/mermaid/markdown_label_tokens.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/text/html_char_ref.hpp"
#include "diagram/text/label_text.hpp"

namespace diagram::render {

namespace {

// Needs media with show_label at exactly 0; a node without media keeps its label.
bool hides_label(const DiagramNode& node) noexcept { return node.media && node.media->show_label == 0; }

bool has_body_rows(const DiagramNode& node) noexcept {
    const UmlElementInfo* info = node.element_info();
    return info != nullptr && !info->extension_points.empty();
}

}  // namespace

// Plain layout is chosen only where the format's own check lets the text through. Creole and icons
// need rich layout before any such check.
bool label_needs_rich_text(LabelTextFormat format, std::string_view text) {
    if (format == LabelTextFormat::Creole || has_label_icons(text)) return true;
    if (is_grouped_rich_format(format)) return !mermaid::is_plain_markdown_safe(text);
    if (format == LabelTextFormat::Markdown) return !html::needs_no_escaping(text);
    return false;
}

std::string node_display_label(const DiagramNode& node) {
    if (hides_label(node)) return {};
    return node.display_label();
}

bool node_has_outside_label(const DiagramNode& node) {
    if (hides_label(node)) return false;
    if (shape_size_rule(node.shape).holds_label) return false;
    // Extension points count as content, so a node with an empty label can still qualify.
    return !node.label.empty() || has_body_rows(node);
}

ui2::Rect node_label_rect(const DiagramNode& node, const ui2::Rect& box) {
    const NodeShapeGeometry g = node_shape_geometry(node, box, 0.0f);
    const DecorationReserve reserve = node.decoration_reserve();
    // Only the stereotype band is kept free here; node_text_area also reserves the figure.
    return common::shape_text_rect(g, {10.0f, 8.0f}, {reserve.stereotype, 0.0f});
}

ui2::Rect node_text_area(const DiagramNode& node, const ui2::Rect& box, LabelTextFormat label_format) {
    constexpr glm::vec2 kTextPadding{10.0f, 8.0f};
    const DecorationReserve reserve = node.decoration_reserve();
    const glm::vec2 bands{reserve.stereotype, reserve.figure};
    NodeShapeGeometry geometry;
    if (node.is_interface_element()) {
        geometry.outline = ShapeOutline::Rectangle;
        // Text starts 12 below the middle: a box 60 high at y 0 gives y 42 and height 18. Boxes
        // under 24 high get height 0.
        geometry.box = {box.x, box.y + box.height / 2.0f + 12.0f, box.width, std::max(0.0f, box.height / 2.0f - 12.0f)};
    } else {
        geometry = node_shape_geometry(node, box, 0.0f);
    }
    // Measured by the layout for its centred fit, not the inscribed box.
    if (node.shape == model::NodeShape::Diamond && !node.detail && label_format != LabelTextFormat::Creole) {
        return common::diamond_label_rect(geometry.box, kTextPadding);
    }
    return common::shape_text_rect(geometry, kTextPadding, bands);
}

// Splits a band into icon and text. With a 100 by 80 band, text 20 and a framed icon, the gap is 8
// and 52 remain; a square icon 48 wide wants 63, is cut to 52 and sits 24 from the left, with text
// below at 60.
IconNodeBoxes icon_node_boxes(const DiagramNode& node, bool fill_band, glm::vec2 band_position,
                              glm::vec2 band_size, float text_height) {
    const NodeMedia media = node.media.value_or(NodeMedia{});
    const float x = band_position.x, y = band_position.y, w = band_size.x, h = band_size.y;
    const bool framed_icon = media.is_icon != 0 && media.form != IconForm::Node;
    const bool label_on_top = media.variant == MediaLabelSide::above;
    // Clamped to the band, so the remaining height cannot go negative.
    const float th = std::min(h, std::max(0.0f, text_height));
    float rest = h - th;
    float gap = 0.0f;
    if (framed_icon && th > 0.0f) {
        gap = std::min(8.0f, rest);
        rest -= gap;
    }
    const float media_top = label_on_top ? y + th + gap : y;
    glm::vec2 size{w, rest};
    if (!fill_band) {
        size = {media.width, media.height};
        if (media.form == IconForm::Square || media.form == IconForm::Rounded) size += 15.0f;
        // A circle around a square needs the square's diagonal as its diameter, hence the root of
        // two.
        if (media.form == IconForm::Circle) size = size * 1.4142135f + 15.0f;
        size = {std::min(size.x, w), std::min(size.y, rest)};
    }
    // Done after the clamping, so that a frame cut on one side stays square.
    if (framed_icon) size.x = size.y = std::min(size.x, size.y);
    IconNodeBoxes out;
    out.media = {x + (w - size.x) / 2.0f, media_top + (rest - size.y) / 2.0f, size.x, size.y};
    out.text = label_on_top ? ui2::Rect{x, y, w, th} : ui2::Rect{x, y + gap + rest, w, th};
    return out;
}

}  // namespace diagram::render

namespace diagram::common {

std::int32_t reduced_font_size(float size) noexcept {
    const float reduced = size * 0.8f;
    // Written as a negation so that NaN also gives 1. Otherwise the fraction is dropped: 14
    // becomes 11.2, then 11.
    if (!(reduced >= 1.0f)) return 1;
    // The largest float below 2^31; converting anything above it to int32 would be undefined.
    if (reduced >= 2147483520.0f) return 2147483520;
    return static_cast<std::int32_t>(reduced);
}

}  // namespace diagram::common
