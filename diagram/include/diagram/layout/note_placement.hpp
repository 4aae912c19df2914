#pragma once

#include "diagram/layout/note_link.hpp"

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram {
struct DiagramNode;
}

// Placing a note beside the node it annotates and pushing it clear of the
// boxes already placed. Placement treats every side other than left, top and
// bottom as right.
namespace diagram::layout {

struct NotePlacement {
    float horizontal_gap = 0.0f;  // node to a note left or right of it
    float vertical_gap = 0.0f;    // node to a note above or below it
    float push_gap = 0.0f;        // kept past a box the note is pushed beyond
    std::int32_t push_limit = 0;  // most push steps
};

// Written position (floating 0, left 1, right 2, top 3, bottom 4) to a side:
// position - 1 for 1..5, else floating.
::layout::NotePlacementSide note_side_index(std::uint8_t position) noexcept;
// Floating for a node that is no note; a floating note takes the right side
// when it is anchored to a node.
::layout::NotePlacementSide note_side_of(const DiagramNode& node) noexcept;
// The side to use in a diagram flowing in direction; floating and unknown
// directions keep the side.
::layout::NotePlacementSide rotate_note_side(::layout::NotePlacementSide side, Direction direction) noexcept;
// Top-left corner of an item beside the node box: centred above or below it,
// level with its top left or right of it.
glm::vec2 place_beside(const ui2::Rect& node, glm::vec2 item_size, ::layout::NotePlacementSide side,
                       const NotePlacement& settings) noexcept;
// Moves the item down (left and right sides) or right (other sides) past
// every box it overlaps, at most push_limit times. Touching is no overlap.
glm::vec2 push_clear_of_boxes(glm::vec2 position, glm::vec2 item_size, ::layout::NotePlacementSide side,
                              std::span<const ui2::Rect> boxes, const NotePlacement& settings) noexcept;

}  // namespace diagram::layout
