/*
 * Pulls overlapping boxes apart and finds where a line from a box's centre leaves the box. Both
 * public push functions turn their pinned ids into flags that match the boxes by index, then share
 * one loop. That loop edits the caller's boxes in place and returns new top left corners for the
 * pushed ones only.
 */
#include "diagram/render/node_settling.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>


namespace diagram::common {

namespace {

glm::vec2 centre_of(const layout::NodeBox& b) noexcept { return {b.x + b.width / 2.0f, b.y + b.height / 2.0f}; }

MovedPositions push_apart(std::vector<BoxEntry>& boxes, const std::vector<bool>& pinned, bool skip_pinned_pairs,
                          int passes, float gap) {
    MovedPositions moved;
    if (passes <= 0) return moved;
    std::vector<bool> pushed(boxes.size(), false);
    // A push can cause a new overlap, so passes repeat until one finds nothing to move. Overlaps
    // may remain when the passes run out.
    for (int pass = 0; pass < passes; ++pass) {
        bool any = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                layout::NodeBox& a = boxes[i].box;
                layout::NodeBox& b = boxes[j].box;
                const float ox = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float oy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                // Boxes that merely touch have overlap 0 and stay put.
                if (!(ox > 0.0f && oy > 0.0f)) continue;
                if (skip_pinned_pairs && pinned[i] && pinned[j]) continue;
                // The later box gives way unless it is pinned, so the order of the boxes affects
                // the result.
                const std::size_t m = pinned[j] ? i : j;
                layout::NodeBox& mover = boxes[m].box;
                const layout::NodeBox& other = m == j ? a : b;
                const glm::vec2 cm = centre_of(mover);
                const glm::vec2 co = centre_of(other);
                // Moves along the axis with less overlap. Spans 0 to 100 and 90 to 190 overlap by
                // 10, so gap 5 shifts the second to 105. Equal centres move in the positive
                // direction.
                if (ox < oy) {
                    mover.x += (cm.x >= co.x ? 1.0f : -1.0f) * (ox + gap);
                } else {
                    mover.y += (cm.y >= co.y ? 1.0f : -1.0f) * (oy + gap);
                }
                pushed[m] = true;
                any = true;
            }
        }
        if (!any) break;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (pushed[i]) moved[boxes[i].id] = {boxes[i].box.x, boxes[i].box.y};
    }
    return moved;
}

}  // namespace

glm::vec2 box_edge_point_towards(const layout::NodeBox& box, glm::vec2 target) noexcept {
    const glm::vec2 c = centre_of(box);
    const glm::vec2 d = target - c;
    if (std::abs(d.x) < 0.001f && std::abs(d.y) < 0.001f) return c;
    // The nearer side decides. A 100 by 40 box and an offset of (100,20) give min(0.5, 1), so the
    // point is (50,10) from the centre. The floor of 0.001 prevents division by zero.
    const float t = std::min((box.width / 2.0f) / std::max(std::abs(d.x), 0.001f),
                             (box.height / 2.0f) / std::max(std::abs(d.y), 0.001f));
    return c + t * d;
}

MovedPositions push_apart_overlaps(std::vector<BoxEntry>& boxes, std::uint32_t pinned, int passes, float gap) {
    std::vector<bool> marks(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) marks[i] = boxes[i].id == pinned;
    return push_apart(boxes, marks, false, passes, gap);
}

MovedPositions push_apart_overlaps_pinned(std::vector<BoxEntry>& boxes, const std::unordered_set<std::uint32_t>& pinned,
                                          int passes, float gap) {
    std::vector<bool> marks(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) marks[i] = pinned.count(boxes[i].id) != 0;
    return push_apart(boxes, marks, true, passes, gap);
}

}  // namespace diagram::common
