/*
 * Works out how much space a finished layout takes by folding node boxes, subgraph boxes and,
 * where asked, route points into one Bounds. An accumulator that nothing was added to stays
 * inverted, and the functions differ in how they report that: some turn it into a zero rectangle
 * or no value, others hand it back as it is. The last function works the other way round and
 * enlarges an existing box until it holds given bounds.
 */
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/state_labels.hpp"

namespace diagram::layout {

namespace {

using geometry::Bounds;

void include_boxes(const LayoutResult& result, Bounds& bounds) {
    for (const auto& [id, box] : result.nodes) bounds.include_rect({box.x, box.y}, {box.width, box.height});
    for (const auto& [id, box] : result.subgraph_boxes) bounds.include_rect({box.x, box.y}, {box.width, box.height});
}

}  // namespace

// Leaves routes out, and a layout without boxes yields the untouched starting Bounds, which is why
// content_rect tests for boxes first.
Bounds LayoutResult::box_bounds() const {
    Bounds bounds;
    include_boxes(*this, bounds);
    return bounds;
}

Bounds LayoutResult::content_bounds() const {
    if (nodes.empty() && subgraph_boxes.empty() && edge_routes.empty()) return Bounds{0.0f, 0.0f, 0.0f, 0.0f};
    Bounds bounds;
    include_boxes(*this, bounds);
    for (const auto& [id, route] : edge_routes)
        for (const glm::vec2 point : route) bounds.include_point(point);
    return bounds;
}

Bounds LayoutResult::bounds_with_extras(std::span<const ui2::Rect> extra_boxes,
                                        std::span<const statediag::PlacedLabel> labels) const {
    Bounds bounds = content_bounds();
    // Content without area, including the zero rectangle of an empty layout, is discarded so that
    // it does not pull the origin in. With an empty layout, one extra box at 100,100 sized 50 by
    // 20 gives x from 100 to 150, not from 0.
    if (!(bounds.min_x < bounds.max_x) || !(bounds.min_y < bounds.max_y)) bounds = Bounds{};
    for (const ui2::Rect& box : extra_boxes) bounds.include_rect({box.x, box.y}, {box.width, box.height});
    for (const statediag::PlacedLabel& label : labels)
        bounds.include_rect({label.box_x, label.box_y}, {label.box_width, label.box_height});
    if (bounds.min_x > bounds.max_x || bounds.min_y > bounds.max_y) return Bounds{0.0f, 0.0f, 0.0f, 0.0f};
    return bounds;
}

std::optional<ui2::Rect> content_rect(const LayoutResult& result) {
    if (result.nodes.empty() && result.subgraph_boxes.empty()) return std::nullopt;
    return geometry::rect_of(result.box_bounds());
}

// Ids without a box are passed over; if none has one, the caller gets the untouched starting
// Bounds rather than a zero rectangle.
Bounds node_ids_bounds(std::span<const std::uint32_t> ids, const LayoutResult& result) {
    Bounds bounds;
    for (const std::uint32_t id : ids) {
        const auto box = result.nodes.find(id);
        if (box != result.nodes.end())
            bounds.include_rect({box->second.x, box->second.y}, {box->second.width, box->second.height});
    }
    return bounds;
}

std::unordered_map<std::string, ui2::Rect> collect_node_boxes_by_id(
    const std::unordered_map<std::string, std::uint32_t>& ids, const LayoutResult& result,
    const std::unordered_set<std::string>& excluded) {
    std::unordered_map<std::string, ui2::Rect> out;
    out.reserve(ids.size());
    for (const auto& [name, id] : ids) {
        if (excluded.count(name) != 0) continue;
        const auto box = result.nodes.find(id);
        if (box == result.nodes.end()) continue;
        out[name] = ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
    }
    return out;
}

// The tolerance decides whether an edge moves, and the margin is how far past the bounds it then
// goes. With x 10, width 100, max_x 120, margin 8 and tolerance 1, 120 exceeds 111, so the width
// becomes 118.
bool grow_box_to_contain(ui2::Rect& box, const Bounds& bounds, float margin, float tolerance) {
    bool changed = false;
    if (bounds.max_x > box.x + box.width + tolerance) {
        box.width = bounds.max_x + margin - box.x;
        changed = true;
    }
    if (bounds.max_y > box.y + box.height + tolerance) {
        box.height = bounds.max_y + margin - box.y;
        changed = true;
    }
    if (bounds.min_x < box.x - tolerance) {
        const float x = bounds.min_x - margin;
        // Moving the left edge adds the same distance to the width, so the right edge set above
        // stays put.
        box.width += box.x - x;
        box.x = x;
        changed = true;
    }
    if (bounds.min_y < box.y - tolerance) {
        const float y = bounds.min_y - margin;
        box.height += box.y - y;
        box.y = y;
        changed = true;
    }
    return changed;
}

}  // namespace diagram::layout
