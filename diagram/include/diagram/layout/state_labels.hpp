#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram::layout::statediag {

// The measured label of one transition: its label line (text) and the area
// of its second text, placed under the line (box).
struct TransitionLabelMeasure {
    std::uint32_t edge_id = 0;
    float text_width = 0.0f;
    float text_height = 0.0f;
    float box_width = 0.0f;
    float box_height = 0.0f;
};

// A label placed beside its transition's route; the anchor is the centre of
// the label line.
struct PlacedLabel {
    std::uint32_t edge_id = 0;
    float box_x = 0.0f;
    float box_y = 0.0f;
    float box_width = 0.0f;
    float box_height = 0.0f;
    float anchor_x = 0.0f;
    float anchor_y = 0.0f;

    bool operator==(const PlacedLabel&) const = default;
};

// The room the whole label takes: the wider of line and box, the line's height
// and a gap of 4 above the box when there is a line.
glm::vec2 transition_label_size(const TransitionLabelMeasure& measure);

}  // namespace diagram::layout::statediag

namespace diagram::layout {

// The subgraph that holds the node: for a container node, the parent of the
// subgraph it stands for; else the first subgraph listing it. 0 for none.
std::uint32_t containing_subgraph(const DiagramGraph& graph, std::uint32_t node_id);

}  // namespace diagram::layout
