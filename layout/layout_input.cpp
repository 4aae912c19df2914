/*
 * Builds the layout engine's input: edges with their ends in layout order, the room an edge label
 * takes, the padding of a group and the spacing taken from the diagram's config.
 */
#include "layout/layout_input.hpp"

#include <algorithm>

#include "diagram/geometry/bounds.hpp"

namespace layout {

glm::vec2 LayoutEdge::label_box(diagram::Direction direction) const {
    const float gaps = label_gaps.x + label_gaps.y;
    if (!(gaps > 0.0f)) return label_size;
    const bool vertical = diagram::is_vertical(direction);
    const bool flat = minlen == 0;
    // The gaps lengthen the side that runs along the edge. For a 40 by 12 label with gaps 3 and 5
    // in a vertical layout, minlen 1 gives 40 by 20 and minlen 0 gives 48 by 12.
    if (flat == vertical) return {label_size.x + gaps, std::max(1.0f, label_size.y)};
    return {std::max(1.0f, label_size.x), label_size.y + gaps};
}

void make_layout_edge(LayoutEdge& out, LayoutEdgeEnd source, LayoutEdgeEnd target, bool reversed,
                      std::int32_t minlen) {
    // Whole ends are swapped, so each port stays with its node.
    if (reversed) std::swap(source, target);
    out = LayoutEdge{};
    out.source = std::move(source.node);
    out.target = std::move(target.node);
    out.minlen = minlen;
    out.source_port = source.port;
    out.target_port = target.port;
}

glm::vec2 LayoutInput::group_padding(const LayoutGroup& group) const {
    using diagram::geometry::first_positive;
    using diagram::geometry::positive_or;
    const float side = first_positive(group.side_padding, group_side_padding, group_base_padding);
    const float band = positive_or(group.label_band, group_label_band);
    return {positive_or(group_top_padding, side) + band, side};
}

void make_input_spacing(LayoutInput& input, const diagram::layout::LayoutConfig& config) {
    input.node_spacing = config.node_spacing;
    input.layer_spacing = config.layer_spacing;
    input.grid_snap = config.grid_snap;
    input.edge_node_spacing = 25.0f;
    input.edge_label_pad = config.edge_label_pad;
    input.tuning.reset();
}

}  // namespace layout
