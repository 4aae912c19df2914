/*
 * Works out what lies under the pointer and stores it in app as the hovered edge and node, then
 * picks the mouse cursor to match. Flowcharts are tested directly against their graph and layout,
 * while other diagrams go through their view behavior. An active node, connect or resize drag
 * clears the hover, yet the resize cursor stays for as long as a resize is armed or active.
 */
#include "app/views/canvas_hover.hpp"

#include "app/canvas/frame_tooltip.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/render/render_config.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// Edge 0 and an empty node id stand for no hover.
void store_hover(AppState& app, std::int32_t edge, std::string node) {
    if (app.hovered_edge_index != edge) app.hovered_edge_index = edge;
    if (app.hovered_node_id != node) app.hovered_node_id = std::move(node);
}

std::optional<diagram::interaction::Corner> hovered_corner(AppState& app, const CanvasPointer& pointer) {
    const ResizeDragState& resize = app.canvas.resize;
    // Keeps the corner grabbed at the press, even when the pointer runs ahead of the handle or
    // leaves the canvas, so the cursor does not flicker during a resize.
    if (resize.active || resize.armed) return static_cast<diagram::interaction::Corner>(resize.corner);
    if (!pointer.inside) return std::nullopt;
    AnyViewBehavior holder = make_view_behavior(app);
    const IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr || !resize_handles_enabled(app, *behavior)) return std::nullopt;
    // Handles belong to a single selected node; without bounds for that id there is no corner to
    // hit.
    const std::optional<NodeBox> box = behavior->node_bounds(app.canvas.selection.single_id());
    if (!box) return std::nullopt;
    return diagram::interaction::hit_corner_handle(canvas_world_point(app, pointer), box->rect, kHandleMargin);
}

}  // namespace

// For a flowchart, node shapes are tried before subgraph titles, so a node drawn over a title
// wins. When both miss, the view behavior gets its turn, and an empty string means nothing was
// hit.
std::string hover_node_id_at(AppState& app, glm::vec2 local, const diagram::render::RenderViewport& viewport) {
    if (const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state)) {
        const FlowchartState& state = family->flowchart;
        if (const diagram::DiagramNode* node =
                diagram::interaction::hit_node_shape(local, state.graph, state.layout, viewport)) {
            return node->name;
        }
        const diagram::interaction::HitOptions options = diagram::render::hit_options_from_config(app.render_config);
        if (const std::optional<std::uint32_t> id = diagram::interaction::hit_subgraph_title(
                local, state.graph, state.layout, viewport, options, options.title_band_height)) {
            if (const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph(*id)) return subgraph->name;
        }
    }
    AnyViewBehavior holder = make_view_behavior(app);
    const IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr) return {};
    return behavior->hit_test(diagram::interaction::screen_to_canvas(local, viewport)).value_or(std::string());
}

void update_canvas_hover(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer) {
    const diagram::render::RenderViewport viewport = canvas_pointer_viewport(app, pointer);
    const CanvasInteractionState& canvas = app.canvas;
    if (canvas.node_drag.active || canvas.connect.active || canvas.resize.active || !pointer.inside) {
        // Clears the old hover, which would otherwise stay highlighted during the drag or after
        // the pointer has left. last_hover is not touched here and keeps the last point recorded
        // inside the canvas.
        store_hover(app, 0, {});
        update_frame_tooltip(app, ui, false, viewport, {0.0f, 0.0f}, pointer.canvas_position);
        return;
    }
    const glm::vec2 local = pointer.local();
    const glm::vec2 point = diagram::interaction::screen_to_canvas(local, viewport);
    update_frame_tooltip(app, ui, true, viewport, point, pointer.canvas_position);
    app.last_hover = LastHover{point, local, viewport};
    std::int32_t edge = 0;
    if (const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state)) {
        const FlowchartState& state = family->flowchart;
        const diagram::interaction::HitOptions options = diagram::render::hit_options_from_config(app.render_config);
        std::optional<std::uint32_t> hit =
            diagram::interaction::hit_edge(local, state.graph, state.layout, viewport, options);
        if (!hit) {
            // The label is tried when the line itself is missed, so the text of an edge hovers it
            // too. This test takes the canvas point, while the line test takes the local point and
            // the viewport.
            hit = diagram::interaction::hit_edge_label(point, state.graph, state.layout, nullptr,
                                                       options.label_font_size, options.label_padding);
        }
        edge = hit ? static_cast<std::int32_t>(*hit) : 0;
    } else if (const std::optional<std::uint32_t> hit = edge_index_at_point(app, local, viewport)) {
        edge = static_cast<std::int32_t>(*hit);
    }
    store_hover(app, edge, hover_node_id_at(app, local, viewport));
}

void update_canvas_cursor(AppState& app, ui2::UIContext&, const CanvasPointer& pointer,
                          ui2::input::IUIInputPlatform* platform) {
    if (platform == nullptr) return;
    const std::optional<diagram::interaction::Corner> corner = hovered_corner(app, pointer);
    const ui2::input::CursorKind kind =
        corner ? diagram::interaction::resize_cursor(*corner) : ui2::input::CursorKind::Default;
    if (kind != ui2::input::CursorKind::Default) {
        // The flag goes with the stored cursor, so the platform knows that the canvas has set its
        // own.
        platform->override_cursor = static_cast<std::uint32_t>(kind);
        platform->cursor_overridden = true;
        platform->set_cursor(platform->override_cursor);
        return;
    }
    // Just drops the override and sets no cursor, which leaves the choice of the next one to the
    // platform.
    if (platform->cursor_overridden) platform->cursor_overridden = false;
}

}  // namespace app
