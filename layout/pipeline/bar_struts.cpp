/*
 * Straightens the edges of free bars, those that ActivityStructure does not count as structural,
 * and sizes such bars to their neighbours. strut_bar_edges overwrites existing routes with
 * vertical two-point lines, and BarEdgeStrutStep reports whether it did so. fit_bars_to_neighbours
 * changes only x and width. A line between two bars takes its x from both boxes, so struts made
 * before the bars are fitted may no longer match them.
 */
#include "layout/pipeline/bar_struts.hpp"

#include <algorithm>
#include <limits>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"

namespace diagram::layout {

namespace {

constexpr float kBarOverhang = 20.0f;

bool is_bar_shape(const DiagramNode& node) noexcept { return node.shape == model::NodeShape::Bar; }

bool is_free_bar(const DiagramNode& node, const ActivityStructure& structure) {
    return is_bar_shape(node) && !structure.is_structural(node);
}

float centre_x(const NodeBox& b) noexcept { return b.x + b.width * 0.5f; }

}  // namespace

// Between two bars the line runs midway between their centres. Otherwise the end that is not a
// bar, the source first, sets x, so the line meets that node in its middle: a bar above a node at
// x 40 with width 60 gives x 70.
RoutePoints strut_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                        const NodeBox& target_box) {
    float x = centre_x(source_box);
    if (is_bar_shape(source) && is_bar_shape(target)) {
        x = (centre_x(source_box) + centre_x(target_box)) * 0.5f;
    } else if (is_bar_shape(source)) {
        x = centre_x(target_box);
    }
    return {{x, source_box.y + source_box.height}, {x, target_box.y}};
}

bool strut_bar_edges(const DiagramGraph& graph, LayoutResult& layout) {
    const ActivityStructure structure(graph);
    bool changed = false;
    for (const DiagramEdge& edge : graph.edges) {
        const auto route = layout.edge_routes.find(edge.id);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;
        if (!is_free_bar(*source, structure) && !is_free_bar(*target, structure)) continue;
        // The No branch out of a while condition keeps the route it has, even if it leads to a
        // free bar.
        if (source->activity_role() == ActivityRole::WhileCond && edge.branch() == EdgeBranch::No) continue;
        const auto source_box = layout.nodes.find(edge.from);
        const auto target_box = layout.nodes.find(edge.to);
        if (source_box == layout.nodes.end() || target_box == layout.nodes.end()) continue;
        route->second = strut_route(*source, source_box->second, *target, target_box->second);
        changed = true;
    }
    return changed;
}

void fit_bars_to_neighbours(const DiagramGraph& graph, NodeBoxMap& boxes) {
    const ActivityStructure structure(graph);
    for (const DiagramNode& node : graph.nodes) {
        if (!is_free_bar(node, structure)) continue;
        const auto bar = boxes.find(node.id);
        if (bar == boxes.end()) continue;
        float lo = std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::lowest();
        bool found = false;
        for (const DiagramEdge& edge : graph.edges) {
            if (edge.from != node.id && edge.to != node.id) continue;
            const std::uint32_t other = edge.from == node.id ? edge.to : edge.from;
            if (other == node.id) continue;  // a loop would widen the bar on every call
            const auto box = boxes.find(other);
            if (box == boxes.end()) continue;
            lo = std::min(lo, box->second.x);
            hi = std::max(hi, box->second.x + box->second.width);
            found = true;
        }
        if (!found || !(hi > lo)) continue;
        // Neighbours spanning 100 to 180 and 240 to 320 give lo 100 and hi 320, so the bar starts
        // at 80 and is 260 wide. Boxes change in place, so a later bar linked to this one measures
        // its new extent.
        bar->second.x = lo - kBarOverhang;
        bar->second.width = hi - lo + 2.0f * kBarOverhang;
    }
}

StepStatus BarEdgeStrutStep::run(RoutingInput& input) {
    if (input.graph == nullptr || input.result == nullptr) return StepStatus::Skipped;
    return strut_bar_edges(*input.graph, *input.result) ? StepStatus::Applied : StepStatus::Skipped;
}

}  // namespace diagram::layout
