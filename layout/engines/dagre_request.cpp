/*
 * Translates a LayoutInput and the dagre parameters into the request that lumaret lays out. Nodes,
 * edges, groups and constraints are copied in input order, followed by spacing, options and the
 * optional router reserve. The two direction functions define the integer codes used both in
 * requests and when answers are read back, so they have to stay inverses of each other.
 */
#include "layout/engines/dagre_request.hpp"

namespace layout {

// Top to bottom is the default and has code 0, so a value without its own case is also laid out
// downwards.
std::int32_t to_lumaret_direction(diagram::Direction direction) {
    switch (direction) {
        case diagram::Direction::left_right: return 2;
        case diagram::Direction::bottom_top: return 1;
        case diagram::Direction::right_left: return 3;
        default: return 0;
    }
}

// An unknown code reads as top_bottom, matching the default of to_lumaret_direction.
diagram::Direction from_lumaret_direction(std::int32_t direction) {
    switch (direction) {
        case 2: return diagram::Direction::left_right;
        case 1: return diagram::Direction::bottom_top;
        case 3: return diagram::Direction::right_left;
        default: return diagram::Direction::top_bottom;
    }
}

lumaret::layout::RouterTrackReserve router_reserve_from_floats(const diagram::layout::RouterTuning& tuning) {
    return {static_cast<double>(tuning.clearance), static_cast<double>(tuning.track_spacing),
            static_cast<double>(tuning.arrow_lead), static_cast<double>(tuning.corner_radius),
            static_cast<double>(tuning.reserved)};
}

lumaret::layout::LayeredInput build_lumaret_request(const LayoutInput& input, const DagreParameters& parameters) {
    lumaret::layout::LayeredInput request;
    request.direction = to_lumaret_direction(input.direction);

    request.nodes.reserve(input.nodes.size());
    for (const auto& node : input.nodes) {
        request.nodes.push_back({node.id, node.size.x, node.size.y, false, node.layered_hint});
    }

    request.edges.reserve(input.edges.size());
    for (const auto& edge : input.edges) {
        // The label box depends on the direction of the whole diagram, not on that of a group the
        // edge may lie in.
        const glm::vec2 label = edge.label_box(input.direction);
        request.edges.push_back({edge.source, edge.target, edge.minlen, label.x, label.y});
    }

    request.groups.reserve(input.groups.size());
    for (const auto& group : input.groups) {
        const glm::vec2 insets = input.group_padding(group);
        lumaret::layout::InputGroup out{group.id, group.label, group.members, group.parent, std::nullopt,
                                        insets.x,  insets.y,    group.min_width};
        // Without a direction of its own the group keeps nullopt, which stays distinct from code
        // 0, an explicit top to bottom.
        if (group.direction) out.direction = to_lumaret_direction(*group.direction);
        request.groups.push_back(std::move(out));
    }

    request.constraints.reserve(input.rank_constraints.size());
    for (const auto& constraint : input.rank_constraints) {
        // Any kind other than before is sent as same_rank.
        const bool before = constraint.kind == RankConstraintKind::before;
        request.constraints.push_back(
            {constraint.from, constraint.to, before ? RankConstraintKind::before : RankConstraintKind::same_rank});
    }

    request.nodesep = input.node_spacing;
    request.ranksep = input.layer_spacing;
    auto& options = request.options;
    options.boxNodesep = parameters.inner_node_spacing;
    options.boxRanksep = parameters.inner_rank_spacing;
    options.boxEveryGroup = parameters.single_component;
    options.boxRanksepStep = parameters.inner_rank_step;
    options.componentMargin = input.graph_padding;
    options.defaultNodeSize = input.default_node_size;

    if (input.tuning) {
        auto reserve = router_reserve_from_floats(*input.tuning);
        // The widest extent any edge asks for; a NaN never wins.
        float extent = static_cast<float>(input.tuning->reserved);
        // Starts from the tuning's own reserve, so edges can only raise it: a reserve of 12 with
        // edge extents 8 and 20 gives 20, and with 8 alone stays 12.
        for (const auto& edge : input.edges) {
            if (edge.router_extent > extent) extent = edge.router_extent;
        }
        // Set after the conversion because the extent depends on the edges, which
        // router_reserve_from_floats does not see.
        reserve.endClearanceBase = static_cast<double>(extent);
        options.routerReserve = reserve;
    }

    for (const auto& node : input.nodes) {
        // One positive side is enough: 40 by 0 is recorded as known, while 0 by 0 is left out.
        if (node.size.x > 0.0f || node.size.y > 0.0f) options.knownSizes[node.id] = node.size;
    }
    return request;
}

}  // namespace layout
