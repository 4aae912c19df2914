/*
 * Supplies the fallback sizes, the padded frame rectangle and the ancestry queries for subgraphs.
 * Framed and empty boxes both take their padding from subgraph_insets, so the label band is
 * accounted for in one place. The ancestry walks follow parent_id through a linear search, treat
 * id 0 as "no parent" and stop after kMaxSubgraphDepth steps, so a cyclic parent chain still ends.
 */
#include "layout/routing/subgraph_hints.hpp"

#include <algorithm>

#include "diagram/geometry/bounds.hpp"
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {

namespace {

const DiagramSubgraph* find_in(std::span<const DiagramSubgraph> subgraphs, std::uint32_t id) {
    for (const DiagramSubgraph& s : subgraphs) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

}  // namespace

glm::vec2 default_node_size(const LayoutConfig& config) { return {160.0f, 80.0f + config.subgraph_label_band}; }

glm::vec2 default_empty_subgraph_size(const LayoutConfig& config) {
    const SubgraphInsets insets = subgraph_insets(config, config.subgraph_label_band);
    return {120.0f, insets.top + insets.pad};
}

ui2::Rect box_around_bounds(const SubgraphBounds& bounds, const LayoutConfig& config,
                            const DiagramSubgraph& subgraph) {
    const SubgraphInsets insets = subgraph_insets(
        config, diagram::geometry::positive_or(subgraph.label_band_height, config.subgraph_label_band));
    const diagram::geometry::Bounds& content = bounds.content;
    return diagram::geometry::padded_box_min_width({content.min_x, content.min_y}, {content.max_x, content.max_y},
                                                   {insets.top, insets.pad}, subgraph.min_width);
}

// Counts only ancestors present in the span: for a chain 3 -> 2 -> 1 -> 0, subgraph 3 gives 2 and
// subgraph 1 gives 0. A parent id without an entry ends the count.
int subgraph_depth(const DiagramSubgraph& subgraph, std::span<const DiagramSubgraph> subgraphs) {
    int depth = 0;
    std::uint32_t id = subgraph.parent_id;
    while (id != 0 && depth < kMaxSubgraphDepth) {
        const DiagramSubgraph* parent = find_in(subgraphs, id);
        if (parent == nullptr) break;
        ++depth;
        id = parent->parent_id;
    }
    return depth;
}

bool subgraph_has_content(const DiagramGraph& graph, const DiagramSubgraph& subgraph) {
    if (!subgraph.members.empty()) return true;
    return std::any_of(graph.subgraphs.begin(), graph.subgraphs.end(),
                       [&](const DiagramSubgraph& s) { return s.parent_id == subgraph.id; });
}

bool framed_content_without_size(const DiagramGraph& graph, const DiagramSubgraph& subgraph, bool has_size) {
    return subgraph.is_framed() && subgraph_has_content(graph, subgraph) && !has_size;
}

bool is_same_or_descendant(std::uint32_t a, std::uint32_t b, std::span<const DiagramSubgraph> subgraphs) {
    if (a == b) return true;
    // Each pass looks the id up before comparing it, so an ancestor id that is absent from the
    // span gives false even when it equals b. Only the test above accepts equal ids without a
    // lookup.
    for (int steps = 0; a != 0 && steps < kMaxSubgraphDepth; ++steps) {
        const DiagramSubgraph* sub = find_in(subgraphs, a);
        if (sub == nullptr) return false;
        if (a == b) return true;
        a = sub->parent_id;
    }
    return false;
}

}  // namespace diagram::layout
