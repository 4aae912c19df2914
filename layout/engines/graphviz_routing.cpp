/*
 * Routes edges around nodes that already have positions, leaving the nodes in place. The boxes are
 * checked first, then Graphviz runs in its nop2 mode and its drawing is shifted back onto the
 * caller's coordinates. No value means that this way of routing cannot be used, and an empty
 * output means there was nothing to route. The probe sends a tiny graph down the same path to
 * learn whether it works at all.
 */
#include <cmath>

#include "app/log_message.hpp"
#include "diagram/geometry/bounds.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/engines/node_overrides.hpp"
#include "layout/graphviz/dot_text.hpp"
#include "layout/graphviz/graphviz_ids.hpp"
#include "layout/graphviz/graphviz_json.hpp"
#include "layout/graphviz/member_ports.hpp"

namespace layout {

namespace {

// Along one axis the two boxes either share both sides or keep every pair
// of sides at least the tolerance apart.
bool axis_clear(float a_low, float a_high, float b_low, float b_high) {
    // Spans 0..40 and 0..40 pass as equal, and 0..40 and 50..90 pass as well apart. 0..40 and
    // 0..60 fail because only one side lines up, and 0..40 and 40..80 fail because the end of one
    // meets the start of the other.
    constexpr float tolerance = 1.0f;
    const bool low_same = std::fabs(a_low - b_low) < tolerance;
    const bool high_same = std::fabs(a_high - b_high) < tolerance;
    if (low_same && high_same) return true;
    return !low_same && !high_same && std::fabs(a_low - b_high) >= tolerance &&
           std::fabs(b_low - a_high) >= tolerance;
}

// Orthogonal routing in Graphviz can fail hard on boxes that touch or
// half-line-up; such layouts are routed in-house.
bool boxes_fit_orthogonal_routing(const std::vector<diagram::geometry::Bounds>& boxes) {
    constexpr float tolerance = 1.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const diagram::geometry::Bounds& a = boxes[i];
            const diagram::geometry::Bounds& b = boxes[j];
            // The gap between the boxes along x, negative where they overlap. One axis with a gap
            // of at least the tolerance is enough to keep the two apart.
            const float horizontal = std::max(a.min_x - b.max_x, b.min_x - a.max_x);
            const float vertical = std::max(a.min_y - b.max_y, b.min_y - a.max_y);
            if (std::max(horizontal, vertical) < tolerance) return false;
            if (!axis_clear(a.min_x, a.max_x, b.min_x, b.max_x)) return false;
            if (!axis_clear(a.min_y, a.max_y, b.min_y, b.max_y)) return false;
        }
    }
    return true;
}

bool is_orthogonal(const Polyline& route) {
    constexpr float tolerance = 0.5f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 step = route[i] - route[i - 1];
        // A step may drift by half a unit on one axis: (10, 0.3) still counts as straight, (3, 2)
        // does not. Routes of fewer than two points pass.
        if (std::fabs(step.x) > tolerance && std::fabs(step.y) > tolerance) return false;
    }
    return true;
}

}  // namespace

std::optional<LayoutOutput> GraphvizEngine::route(const LayoutInput& input, const NodePositions& positions) const {
    // 1. Nothing to route.
    if (input.nodes.empty() || input.edges.empty()) return LayoutOutput{};

    // 2. Box check over the positioned nodes.
    std::vector<diagram::geometry::Bounds> boxes;
    for (const auto& node : input.nodes) {
        const auto at = positions.find(node.id);
        // A node without a position is left out of the check and cannot serve as the anchor below.
        if (at == positions.end()) continue;
        // The sum is infinite or undefined whenever the position or the size is, so one test
        // covers both.
        const glm::vec2 far = at->second + node.size;
        if (!std::isfinite(far.x) || !std::isfinite(far.y)) return std::nullopt;
        boxes.push_back({at->second.x, at->second.y, at->second.x + node.size.x, at->second.y + node.size.y});
    }
    if (!boxes_fit_orthogonal_routing(boxes)) return std::nullopt;

    // 3. Ids Graphviz would misread are routed encoded.
    if (!has_dot_safe_ids(input)) {
        NodePositions encoded;
        for (const auto& [id, at] : positions) encoded.emplace(encode_graphviz_name(id), at);
        // The inner call repeats the box check on the same boxes and returns routes by edge index,
        // so only the node names need decoding.
        auto out = route(escape_input_ids(input), encoded);
        if (!out) return std::nullopt;
        std::unordered_map<std::string, NodeBox> decoded;
        for (auto& [id, box] : out->nodes) decoded.emplace(decode_graphviz_name(id), box);
        out->nodes = std::move(decoded);
        return out;
    }

    // 4. Run.
    const RouteOnlyDot dot = build_route_only_dot(input, positions);
    // nop2 takes the node positions from the text instead of computing a layout.
    const GraphvizRunResult run = runner_->run(dot.text, GraphvizProgram::nop2);
    if (run.status != 200 || run.body.empty()) return std::nullopt;
    const GraphvizLayout read = read_graphviz_json(run.body);
    if (read.failed) return std::nullopt;

    // 5.-6. Graphviz moves the pinned drawing to start at (0, 0): the first
    // positioned node tells by how much.
    const LayoutNode* anchor = nullptr;
    for (const auto& node : input.nodes) {
        if (positions.count(node.id)) {
            anchor = &node;
            break;
        }
    }
    if (!anchor) return LayoutOutput{};
    // Positions are box corners, so half the size is added to compare centres, which stay the same
    // even if Graphviz rounds the size.
    const glm::vec2 wanted = positions.at(anchor->id) + anchor->size * 0.5f;
    glm::vec2 d{0.0f, 0.0f};
    const auto anchor_box = read.nodes.find(anchor->id);
    // If the anchor should be centred at (120, 60) and was read at (20, 10), d is (100, 50), and
    // every box and route point moves by that. Without a box for the anchor, d stays zero.
    if (anchor_box != read.nodes.end()) d = wanted - (anchor_box->second.position + anchor_box->second.size * 0.5f);

    // 7. Boxes, at the input's sizes around the moved centres.
    LayoutOutput out;
    const auto sizes = node_sizes_by_id(input);
    for (const auto& [id, box] : read.nodes) {
        const glm::vec2 centre = box.position + box.size * 0.5f + d;
        const auto size = sizes.find(id);
        const glm::vec2 extent = size == sizes.end() ? box.size : size->second;
        out.nodes[id] = NodeBox{centre - extent * 0.5f, extent};
    }

    // 8.-9. Routes, which must stay orthogonal.
    std::vector<DotEdge> requests(input.edges.size());
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        // An edge that was not written still takes its slot, marked omitted, so that requests keep
        // the order of the input's edges.
        if (dot.written[i]) {
            requests[i].tail = input.edges[i].source;
            requests[i].head = input.edges[i].target;
        } else {
            requests[i].kind = DotEdgeKind::omitted;
        }
    }
    out.edge_routes = match_graphviz_routes(requests, read.edges);
    for (auto& route : out.edge_routes) {
        for (auto& point : route) point += d;
        // One slanted route rejects the whole result, so the caller does not get a mix of usable
        // and unusable routes.
        if (!is_orthogonal(route)) return std::nullopt;
    }

    // 10.
    out.size = out.content_size();
    return out;
}

bool GraphvizEngine::probe_route_only() const {
    LayoutInput probe;
    LayoutNode a;
    a.id = std::string("a");
    a.size = {40.0f, 20.0f};
    LayoutNode b = a;
    b.id = std::string("b");
    probe.nodes = {a, b};
    LayoutEdge edge;
    edge.source = a.id;
    edge.target = b.id;
    probe.edges = {edge};
    // Both boxes span 0..40 in x and lie 80 apart in y, so they pass the box check and the answer
    // depends on Graphviz itself.
    const NodePositions positions{{"a", {0.0f, 0.0f}}, {"b", {0.0f, 100.0f}}};
    const auto out = route(probe, positions);
    // A route needs two points to be a line; an empty one means the edge was not routed.
    if (out && !out->edge_routes.empty() && out->edge_routes.front().size() >= 2) return true;
    if (app::log_enabled(app::kLogWarn)) {
        app::log_message(app::kLogWarn,
                         "[graphviz] neato route-only unavailable - drag routing uses the in-house router");
    }
    return false;
}

}  // namespace layout
