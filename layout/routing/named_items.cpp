/*
 * Looks up the box of a named item in a layout, or measures its text when it has none, and uses
 * that lookup to widen the content bounds until they cover a list of notes.
 */
#include "layout/routing/named_items.hpp"

#include <algorithm>

#include "diagram/classdiag/class_model.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace diagram::layout {

ui2::Rect named_item_box(const LayoutResult& result, const std::unordered_map<std::string, std::uint32_t>& ids,
                         std::string_view text, std::string_view name) {
    const auto id = ids.find(std::string(name));
    if (id != ids.end()) {
        const auto box = result.nodes.find(id->second);
        if (box != result.nodes.end()) return {box->second.x, box->second.y, box->second.width, box->second.height};
    }
    // Reached when the name has no id or its node has no box. Each such item gets the same fixed
    // position, so several of them overlap.
    const LabelText label{text, LabelTextFormat::Plain, &default_label_metrics({}), nullptr};
    const glm::vec2 size = measure_label_box(label, NodeShapeGeometry{});
    return {kUnplacedItemPosition.x, kUnplacedItemPosition.y, size.x, size.y};
}

ui2::Rect extent_with_items(const LayoutResult& result, const std::unordered_map<std::string, std::uint32_t>& ids,
                            std::span<const diagram::classdiag::ClassNote> notes,
                            std::span<const std::string> names) {
    geometry::Bounds bounds = result.content_bounds();
    // Content without a positive width and height gives an empty rectangle, even if there are
    // notes.
    if (!(bounds.min_x < bounds.max_x && bounds.min_y < bounds.max_y)) return {};
    // Notes and names are paired by index, and extra entries in the longer list are ignored.
    const std::size_t count = std::min(notes.size(), names.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ui2::Rect box = named_item_box(result, ids, notes[i].text, names[i]);
        bounds.include_rect({box.x, box.y}, {box.width, box.height});
    }
    return geometry::rect_of(bounds);
}

}  // namespace diagram::layout
