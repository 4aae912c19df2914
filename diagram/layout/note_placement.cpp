/*
 * Decides on which side of its node a note goes and where its box lands. A stored position number
 * becomes a side, the side can be turned to suit the diagram's direction, place_beside gives the
 * first position, and push_clear_of_boxes moves that away from other boxes.
 */
#include "diagram/layout/note_placement.hpp"

#include <algorithm>

#include "diagram/graph.hpp"

namespace diagram::layout {

using ::layout::NotePlacementSide;

// Stored positions start at 1 and sides at 0, so 3 becomes side 2; anything outside 1 to 5 is
// floating.
NotePlacementSide note_side_index(std::uint8_t position) noexcept {
    return position >= 1 && position <= 5 ? static_cast<NotePlacementSide>(position - 1) : NotePlacementSide::floating;
}

NotePlacementSide note_side_of(const DiagramNode& node) noexcept {
    const NoteInfo* note = node.note_info();
    if (note == nullptr) return NotePlacementSide::floating;
    const auto position = static_cast<std::uint8_t>(note->side);
    if (position >= 1 && position <= 4) return static_cast<NotePlacementSide>(position - 1);
    // Without one of the four explicit sides, a note with anchors goes to the right and one
    // without floats.
    return note->anchors.empty() ? NotePlacementSide::floating : NotePlacementSide::right;
}

NotePlacementSide rotate_note_side(NotePlacementSide side, Direction direction) noexcept {
    using S = NotePlacementSide;
    // Rows: left, right, top, bottom; columns: the four directions.
    static constexpr S table[4][4] = {
        {S::left, S::top, S::left, S::bottom},
        {S::right, S::bottom, S::right, S::top},
        {S::top, S::left, S::bottom, S::left},
        {S::bottom, S::right, S::top, S::right},
    };
    // Keeps the lookup inside the 4 by 4 table; a floating side comes back unchanged.
    if (side > S::bottom || direction > Direction::right_left) return side;
    return table[static_cast<std::size_t>(side)][static_cast<std::size_t>(direction)];
}

// Top and bottom centre the item on the node, while the other sides align their top edges. A 40 by
// 20 item above a node at 100,50 that is 80 wide, with a gap of 10, lands at 120,20.
glm::vec2 place_beside(const ui2::Rect& node, glm::vec2 item_size, NotePlacementSide side,
                       const NotePlacement& settings) noexcept {
    switch (side) {
    case NotePlacementSide::top:
        return {node.x + (node.width - item_size.x) * 0.5f, node.y - settings.vertical_gap - item_size.y};
    case NotePlacementSide::bottom:
        return {node.x + (node.width - item_size.x) * 0.5f, node.y + node.height + settings.vertical_gap};
    case NotePlacementSide::left:
        return {node.x - settings.horizontal_gap - item_size.x, node.y};
    default:
        return {node.x + node.width + settings.horizontal_gap, node.y};
    }
}

glm::vec2 push_clear_of_boxes(glm::vec2 position, glm::vec2 item_size, NotePlacementSide side,
                              std::span<const ui2::Rect> boxes, const NotePlacement& settings) noexcept {
    // Items at the left or right are pushed down and the others to the right, so an item keeps its
    // distance from its own node.
    const bool beside = side == NotePlacementSide::left || side == NotePlacementSide::right;
    // The limit ends the search among crowded boxes, so the last position may still overlap one.
    for (std::int32_t step = 0; step < settings.push_limit; ++step) {
        bool overlaps = false;
        float far_edge = 0.0f;
        for (const ui2::Rect& b : boxes) {
            if (!(b.x + b.width > position.x && position.x + item_size.x > b.x && b.y + b.height > position.y &&
                  position.y + item_size.y > b.y))
                continue;
            const float edge = beside ? b.y + b.height : b.x + b.width;
            // The first hit replaces the initial 0 so that negative edges work. With overlapped
            // boxes ending at 15 and 30 and a gap of 5, the item moves straight to 35.
            far_edge = overlaps ? std::max(far_edge, edge) : edge;
            overlaps = true;
        }
        if (!overlaps) break;
        (beside ? position.y : position.x) = far_edge + settings.push_gap;
    }
    return position;
}

}  // namespace diagram::layout
