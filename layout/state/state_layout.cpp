#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/flowchart/layout_result_ops.hpp"
#include "layout/pipeline/clip_pipeline.hpp"
#include "layout/pipeline/layout_debug_report.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/routing/subgraph_fit.hpp"
#include "layout/state/state_layout.hpp"

namespace diagram::layout::statediag {

using diagram::statediag::StateDiagramModel;

namespace {

constexpr float kRouteGrowPadding = 12.0f;
constexpr float kNestedGrowPadding = 8.0f;
constexpr float kGrowTolerance = 0.5f;
constexpr int kNestedGrowPasses = 16;
constexpr float kAxisTolerance = 0.5f;

bool contains_point(const ui2::Rect& box, glm::vec2 p) {
    return p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height;
}

glm::vec2 centre_of(const ui2::Rect& box) { return {box.x + box.width * 0.5f, box.y + box.height * 0.5f}; }

void snap_onto_frame(glm::vec2& end, glm::vec2 neighbour, const ui2::Rect& frame, bool horizontal, bool at_start) {
    const glm::vec2 c = centre_of(frame);
    if (horizontal) {
        const bool far = at_start ? neighbour.x > c.x : !(neighbour.x < c.x);
        end.x = far ? frame.x + frame.width : frame.x;
        end.y = std::clamp(end.y, frame.y, frame.y + frame.height);
    } else {
        const bool far = at_start ? neighbour.y > c.y : !(neighbour.y < c.y);
        end.y = far ? frame.y + frame.height : frame.y;
        end.x = std::clamp(end.x, frame.x, frame.x + frame.width);
    }
}

const ui2::Rect* end_box(std::uint32_t node, const NodeBoxMap& nodes, const CompositeBoxMap& composites) {
    if (const auto box = nodes.find(node); box != nodes.end()) return &box->second;
    if (const auto box = composites.find(node); box != composites.end()) return &box->second;
    return nullptr;
}

// An end point moved by d; the neighbour follows along an axis-parallel
// first or last segment.
void drag_route_end(std::vector<glm::vec2>& route, bool at_start, glm::vec2 d) {
    if (route.empty()) return;
    const std::size_t end = at_start ? 0 : route.size() - 1;
    if (route.size() >= 2) {
        const std::size_t next = at_start ? 1 : route.size() - 2;
        if (std::fabs(route[end].x - route[next].x) <= kAxisTolerance) {
            route[next].x += d.x;
        } else if (std::fabs(route[end].y - route[next].y) <= kAxisTolerance) {
            route[next].y += d.y;
        }
    }
    route[end] += d;
}

StateLayoutResult fill_result(StateLayoutCore& core) {
    StateLayoutResult result;
    result.note_names = core.build.note_names;
    boxes_for_names(result.note_names, core.build.node_of_note, core.layout, result.note_boxes);
    result.label_blocks = std::move(core.label_blocks);
    result.edge_transition = std::move(core.build.edge_transition);
    result.node_of_state = std::move(core.build.node_of_state);
    result.layout = std::move(core.layout);
    normalize_edge_routes(result.layout);
    result.layered_data = std::move(core.layered_data);
    result.lane_labels = std::move(core.lane_labels);
    result.diagnostics = std::move(core.build.diagnostics);
    return result;
}

}  // namespace

TransitionEndMap collect_transition_endpoints(const StateGraphBuild& build, const StateDiagramModel& model) {
    TransitionEndMap ends;
    for (const auto& [edge, index] : build.edge_transition) {
        if (index >= model.transitions.size()) continue;
        const auto from = build.node_of_state.find(model.transitions[index].from);
        const auto to = build.node_of_state.find(model.transitions[index].to);
        if (from == build.node_of_state.end() || to == build.node_of_state.end()) continue;
        ends[edge] = {from->second, to->second};
    }
    return ends;
}

NodeBoxMap capture_node_boxes(const LayoutResult& layout) { return layout.nodes; }

CompositeBoxMap capture_composite_boxes(const LayoutResult& layout, const StateGraphBuild& build) {
    CompositeBoxMap boxes;
    for (const auto& [name, subgraph] : build.subgraph_of_composite) {
        const auto node = build.node_of_state.find(name);
        const auto box = layout.subgraph_boxes.find(subgraph);
        if (node != build.node_of_state.end() && box != layout.subgraph_boxes.end()) boxes[node->second] = box->second;
    }
    return boxes;
}

CompositeSubgraphMap collect_composite_subgraphs(const StateGraphBuild& build) {
    CompositeSubgraphMap map;
    for (const auto& [name, subgraph] : build.subgraph_of_composite) {
        if (const auto node = build.node_of_state.find(name); node != build.node_of_state.end())
            map[node->second] = subgraph;
    }
    return map;
}

void snap_route_ends_to_boxes(LayoutResult& layout, const TransitionEndMap& ends, const CompositeBoxMap& composites,
                              bool horizontal) {
    for (const auto& [edge, end] : ends) {
        const auto route = layout.edge_routes.find(edge);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        std::vector<glm::vec2>& points = route->second;
        if (const auto box = composites.find(end.to); box != composites.end())
            snap_onto_frame(points.back(), points[points.size() - 2], box->second, horizontal, false);
        if (const auto box = composites.find(end.from); box != composites.end())
            snap_onto_frame(points.front(), points[1], box->second, horizontal, true);
    }
}

void grow_subgraph_boxes_around_routes(LayoutResult& layout, const TransitionEndMap& ends, const NodeBoxMap& nodes,
                                       const CompositeBoxMap& composites, const CompositeSubgraphMap& subgraphs) {
    for (auto& [subgraph_id, box] : layout.subgraph_boxes) {
        const auto id = subgraph_id;
        geometry::Bounds bounds = geometry::bounds_of(box);
        for (const auto& [edge, end] : ends) {
            const ui2::Rect* from = end_box(end.from, nodes, composites);
            const ui2::Rect* to = end_box(end.to, nodes, composites);
            if (from == nullptr || to == nullptr) continue;
            const auto own = [&](std::uint32_t node) {
                const auto sub = subgraphs.find(node);
                return sub != subgraphs.end() && sub->second == id;
            };
            if (own(end.from) || own(end.to)) continue;
            if (!contains_point(box, centre_of(*from)) || !contains_point(box, centre_of(*to))) continue;
            const auto route = layout.edge_routes.find(edge);
            if (route == layout.edge_routes.end()) continue;
            for (const glm::vec2& p : route->second) bounds.include_point(p);
        }
        grow_box_to_contain(box, bounds, kRouteGrowPadding, kGrowTolerance);
    }
}

void grow_subgraph_boxes_around_nested(LayoutResult& layout) {
    for (int pass = 0; pass < kNestedGrowPasses; ++pass) {
        const std::unordered_map<std::uint32_t, ui2::Rect> before = layout.subgraph_boxes;
        bool changed = false;
        for (auto& [id, box] : layout.subgraph_boxes) {
            const ui2::Rect& outer = before.at(id);
            geometry::Bounds bounds = geometry::bounds_of(outer);
            for (const auto& [other, inner] : before) {
                if (other != id && contains_point(outer, {inner.x, inner.y}))
                    bounds.include_rect({inner.x, inner.y}, {inner.width, inner.height});
            }
            changed = grow_box_to_contain(box, bounds, kNestedGrowPadding, kGrowTolerance) || changed;
        }
        if (!changed) break;
    }
}

void pad_concurrency_lanes(const DiagramGraph& graph, LayoutResult& layout, float padding) {
    if (!(padding > 0.0f)) return;
    for (const DiagramSubgraph& lane : graph.subgraphs) {
        if (!lane.is_concurrency_lane()) continue;
        // A lane the layout gave no box keeps none.
        const auto box = layout.subgraph_boxes.find(lane.id);
        if (box == layout.subgraph_boxes.end()) continue;
        const geometry::Bounds members = node_ids_bounds(lane.members, layout);
        if (members.is_empty()) continue;
        geometry::Bounds padded = geometry::bounds_of(box->second);
        padded.include_rect({members.min_x - padding, members.min_y - padding},
                            {members.max_x - members.min_x + 2.0f * padding,
                             members.max_y - members.min_y + 2.0f * padding});
        box->second = geometry::rect_of(padded);
    }
}

void follow_moved_boundary_pins(const DiagramGraph& graph, LayoutResult& layout) {
    std::vector<std::pair<std::uint32_t, glm::vec2>> pins;
    for (const DiagramNode& node : graph.nodes) {
        if (node.box_role == 0) continue;
        if (const auto box = layout.nodes.find(node.id); box != layout.nodes.end())
            pins.emplace_back(node.id, glm::vec2{box->second.x, box->second.y});
    }
    if (pins.empty()) return;
    place_border_ports(graph, layout);
    for (const auto& [pin, old] : pins) {
        const auto box = layout.nodes.find(pin);
        if (box == layout.nodes.end()) continue;
        const glm::vec2 d = glm::vec2{box->second.x, box->second.y} - old;
        if (d.x == 0.0f && d.y == 0.0f) continue;
        for (const DiagramEdge& edge : graph.edges) {
            if (edge.from != pin && edge.to != pin) continue;
            const auto route = layout.edge_routes.find(edge.id);
            if (route == layout.edge_routes.end() || route->second.empty()) continue;
            if (edge.from == pin) drag_route_end(route->second, true, d);
            if (edge.to == pin) drag_route_end(route->second, false, d);
        }
    }
}

StateLayoutResult compute_state_layout_full(const ::layout::ILayoutEngine& engine, const StateDiagramModel& model,
                                            const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                            IEdgeRouter* router, bool debug_report,
                                            const std::optional<RouterTuning>& track_reserve) {
    if (model.states.empty()) return {};
    StateLayoutCore core = run_state_layout_core(engine, model, config, layout_config, track_reserve);
    const DiagramGraph& graph = core.build.graph;
    LayoutResult& layout = core.layout;
    drop_routes_of_flagged_edges(graph, layout);

    const TransitionEndMap ends = collect_transition_endpoints(core.build, model);
    const NodeBoxMap node_boxes = capture_node_boxes(layout);
    const CompositeBoxMap composite_boxes = capture_composite_boxes(layout, core.build);
    const bool routed = route_edges_or_fallback(layout, &graph, RouterPair{router, nullptr}, layout_config, [&] {
        run_clip_pipeline(graph, layout, engine.engine_class(), layout_config);
    });
    if (routed) {
        const bool horizontal = model.direction == Direction::left_right || model.direction == Direction::right_left;
        snap_route_ends_to_boxes(layout, ends, composite_boxes, horizontal);
    }
    grow_subgraph_boxes_around_routes(layout, ends, node_boxes, composite_boxes, collect_composite_subgraphs(core.build));
    grow_subgraph_boxes_around_nested(layout);
    pad_concurrency_lanes(graph, layout, config.lane_padding);
    follow_moved_boundary_pins(graph, layout);

    StateLayoutResult result = fill_result(core);
    if (debug_report) result.debug_report = build_layout_debug_report(core.build.graph, result.layout, {});
    result.graph = std::move(core.build.graph);
    return result;
}

StructureLayout compute_state_structure(const ::layout::ILayoutEngine& engine, const StateDiagramModel& model,
                                        const StateLayoutConfig& config, const LayoutConfig& layout_config,
                                        const std::optional<RouterTuning>& track_reserve) {
    if (model.states.empty()) return {};
    StateLayoutCore core = run_state_layout_core(engine, model, config, layout_config, track_reserve);
    StructureLayout out;
    out.layout = std::move(core.layout);
    out.layout.edge_routes.clear();
    out.layout.node_ids_by_name = std::move(core.build.node_of_state);
    out.layered_data = std::move(core.layered_data);
    out.track_reserve = track_reserve;
    return out;
}

StateLayoutResult run_state_layout(const StateLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    if (request.model == nullptr || request.state_config == nullptr) return {};
    return compute_state_layout_full(engine, *request.model, *request.state_config, request.config, request.router,
                                     request.debug_report, request.track_reserve);
}

StructureLayout run_state_structure_request(const StateLayoutRequest& request, const ::layout::ILayoutEngine& engine) {
    if (request.model == nullptr || request.state_config == nullptr) return {};
    return compute_state_structure(engine, *request.model, *request.state_config, request.config,
                                       request.track_reserve);
}

}  // namespace diagram::layout::statediag
