/*
 * Works out which nodes a marquee rectangle catches and which node a connection being drawn would
 * end on. The marquee takes its boxes from the view behaviour and passes a callback that tells
 * container subgraphs from other ids. The connect target is found by node shape for
 * flowchart-family states and by the behaviour's own hit test otherwise, and both ways refuse the
 * source node.
 */
#include "app/views/marquee.hpp"

#include "app/views/view_factory.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "diagram/interaction/hit_test.hpp"

namespace app {

// False for concurrency lanes, for names that match no subgraph and for states without a graph.
bool is_container_subgraph(const AppState& app, std::string_view name) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return false;
    const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(name);
    return subgraph != nullptr && !subgraph->is_concurrency_lane();
}

std::unordered_set<std::string> compute_marquee_hits(const AppState& app, const IDiagramViewBehavior& behavior,
                                                     glm::vec2 min, glm::vec2 max) {
    const std::unordered_map<std::string, NodeBox> boxes = behavior.all_node_bounds();
    if (boxes.empty()) return {};
    diagram::interaction::RectMap rects;
    rects.reserve(boxes.size());
    for (const auto& [id, box] : boxes) rects.emplace(id, box.rect);
    return diagram::interaction::collect_marquee_nodes(
        rects, min, max, [&app](std::string_view id) { return is_container_subgraph(app, id); });
}

std::optional<std::string> connect_target_under_pointer(AppState& app, glm::vec2 screen,
                                                        const diagram::render::RenderViewport& viewport) {
    const std::string& source = app.canvas.connect.source_id;
    // The shape test takes the screen point and the viewport as they are. A miss ends here and
    // does not fall through to the behaviour.
    if (diagram_state_index(app.diagram_state) == DiagramStateIndex::flowchart_family) {
        const FlowchartState* state = graph_state_part(app.diagram_state);
        const diagram::DiagramNode* hit =
            state != nullptr ? diagram::interaction::hit_node_shape(screen, state->graph, state->layout, viewport)
                             : nullptr;
        if (hit == nullptr || hit->name == source) return std::nullopt;
        return hit->name;
    }
    AnyViewBehavior holder = make_view_behavior(app);
    const IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr) return std::nullopt;
    // Behaviours work in canvas coordinates, so the pointer is converted first.
    std::optional<std::string> hit = behavior->hit_test(diagram::interaction::screen_to_canvas(screen, viewport));
    if (!hit || *hit == source) return std::nullopt;
    return hit;
}

}  // namespace app
