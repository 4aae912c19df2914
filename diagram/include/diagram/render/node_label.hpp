#pragma once

// Decisions about a node's label that drawing and layout must take alike:
// the text shown, whether it stands outside a fixed-size shape, whether it
// needs the rich-text path, where it lies in the node, and how a node drawn
// as an icon or image splits its box between the media and the label.

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/node_shape.hpp"

namespace diagram::render {

bool label_needs_rich_text(LabelTextFormat format, std::string_view text);

// Empty when the node shows media without its label; else the label with
// its body rows, one per line.
std::string node_display_label(const DiagramNode& node);

// The label stands beside a shape of fixed size that cannot hold text.
bool node_has_outside_label(const DiagramNode& node);

// The node's text rectangle at the box, padded (10, 8), below the
// stereotype band.
ui2::Rect node_label_rect(const DiagramNode& node, const ui2::Rect& box);

// Where the label of a node without media is drawn at the box: the room below
// an interface circle, a diamond's centred band (unless labels are creole), or
// the shape's text area padded (10, 8) below both bands.
ui2::Rect node_text_area(const DiagramNode& node, const ui2::Rect& box, LabelTextFormat label_format);

struct IconNodeBoxes {
    ui2::Rect media;
    ui2::Rect text;
};

// Splits the band (position, size) into the label's band of text_height and
// the media centred in the rest; fill_band stretches the media over it.
IconNodeBoxes icon_node_boxes(const DiagramNode& node, bool fill_band, glm::vec2 band_position,
                              glm::vec2 band_size, float text_height);

}  // namespace diagram::render

namespace diagram::common {

// The size of secondary marks beside a label: 80 % truncated, at least 1.
std::int32_t reduced_font_size(float size) noexcept;

}  // namespace diagram::common
