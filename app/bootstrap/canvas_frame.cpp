/*
 * Keeps the canvas view in step with the diagram and the window, once per frame. Changed overrides
 * are re-routed first, then the zoom is fitted after a resize or on request, then a saved view is
 * restored, and the zoom toolbar is updated last. Window and canvas sizes may take several frames
 * to settle, so the fitting steps remember the previous size in the viewport state and repeat
 * until two frames agree. A router that throws leads to a recorded failure and a rebuild of the
 * view.
 */
#include "app/bootstrap/canvas_frame.hpp"

#include <algorithm>

#include "app/bootstrap/frame_work.hpp"
#include "app/views/viewport_fit.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/edits/active_view_rebuild.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/rebuild/debug_dumps.hpp"
#include "app/shell/zoom_toolbar.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "ui2/core/context.hpp"

namespace app {

namespace {

constexpr float kFitMargin = 40.0f;
// Lower zoom limits that fit_while_pending hands to zoom_to_fit; an image may shrink much further
// than a diagram. The fit after a resize doesn't use them.
constexpr float kImageMinZoom = 0.05f;
constexpr float kDiagramMinZoom = 0.35f;

// Graph views in the order their re-route is looked at.
constexpr DiagramStateIndex kRerouteOrder[] = {DiagramStateIndex::flowchart_family, DiagramStateIndex::state_diagram,
                                               DiagramStateIndex::er, DiagramStateIndex::class_diagram,
                                               DiagramStateIndex::c4};

bool shows_document_not_diagram(const AppState& app) {
    const DiagramStateIndex index = diagram_state_index(app.diagram_state);
    return index == DiagramStateIndex::markdown || index == DiagramStateIndex::image ||
           active_document_is_markdown(app);
}

// Gives a zero size when there is no canvas id or its element is gone, which callers read as not
// laid out yet.
glm::vec2 canvas_size(const AppState& app, const ui2::UIContext& ui) {
    const ui2::Element* canvas = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    return canvas != nullptr ? canvas->computed_size : glm::vec2{0.0f, 0.0f};
}

// After a resize, and until the canvas keeps its size, the diagram is
// fitted again, never above the cap the resize set.
void fit_after_resize(AppState& app, ui2::UIContext& ui) {
    CanvasViewport& view = app.view;
    const glm::vec2 viewport = ui.viewport_size();
    // Written as a negated comparison so that NaN is turned away too. A window of zero size leaves
    // last_viewport untouched, so coming back at the old size is no resize.
    if (!(viewport.x > 0.0f) || !(viewport.y > 0.0f)) return;
    const glm::vec2 old = std::exchange(view.last_viewport, viewport);
    const bool resized = old.x > 0.0f && old.y > 0.0f && old != viewport;
    // A cap other than zero means that an earlier resize is still settling, so the fit goes on
    // without a new one.
    if (!resized && view.fit_zoom_cap == 0.0f) return;
    // A document view, a requested fit or a saved view takes precedence, and the resize fit is
    // dropped.
    if (shows_document_not_diagram(app) || view.fit_pending || app.view_navigation.pending_viewport ||
        app.canvas_element == 0 || !ui.contains(app.canvas_element)) {
        view.fit_zoom_cap = 0.0f;
        return;
    }
    // Growth in either direction allows up to full size, so 1000x800 to 1200x700 gives a cap of 1.
    // Pure shrinking keeps the present zoom as the limit: 0.8 stays 0.8, while 1.5 is cut to 1.
    if (resized) view.fit_zoom_cap = viewport.x > old.x || viewport.y > old.y ? 1.0f : std::min(1.0f, view.zoom);
    // The canvas still has its size from before the resize, so the tree is laid out before it is
    // measured.
    ui.update_layout();
    const glm::vec2 canvas = canvas_size(app, ui);
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    if (canvas.x > 0.0f && canvas.y > 0.0f && bounds && bounds->size.x > 0.0f && bounds->size.y > 0.0f) {
        // A diagram that would fit at 0.9 under a cap of 0.8 is shown at 0.8.
        view.zoom = std::min(fit_zoom_for_viewport(bounds->size, canvas, kFitMargin), view.fit_zoom_cap);
        view.fit_animating = true;
        view.centre_pending = true;
    }
    // The settled size is the one stored a frame ago, because update_canvas_view_frame writes it
    // after this call. Two equal sizes end the fitting.
    if (!resized && canvas == view.settled_canvas_size) view.fit_zoom_cap = 0.0f;
}

// Fits while a fit is asked for, until the canvas keeps its size.
void fit_while_pending(AppState& app, ui2::UIContext& ui) {
    CanvasViewport& view = app.view;
    if (!view.fit_pending) return;
    const glm::vec2 canvas = canvas_size(app, ui);
    // The exchange stores the new size whatever the outcome, so the next frame has something to
    // compare with.
    const bool unchanged = canvas == std::exchange(view.last_canvas_size, canvas);
    const bool image = diagram_state_index(app.diagram_state) == DiagramStateIndex::image;
    // The fit is tried even while the size is changing; the request ends when it succeeds on a
    // canvas that kept its size.
    if (zoom_to_fit(app, ui, image ? kImageMinZoom : kDiagramMinZoom) && unchanged) view.fit_pending = false;
}

// A saved view waits until the canvas has a size it keeps.
void restore_saved_view(AppState& app, ui2::UIContext& ui) {
    CanvasViewport& view = app.view;
    if (!app.view_navigation.pending_viewport) {
        view.restore_waits_for_size = false;
        return;
    }
    if (view.restore_waits_for_size) {
        const glm::vec2 canvas = canvas_size(app, ui);
        const glm::vec2 before = std::exchange(view.restore_canvas_size, canvas);
        // If the width goes from 0 to 800, this frame waits and the next one, still at 800,
        // restores the view.
        if (!(canvas.x > 0.0f) || canvas != before) return;
        view.restore_waits_for_size = false;
    }
    apply_pending_camera(app, ui);
}

}  // namespace

// Routes the edges again on the existing layout, which is both input and output. The pipeline is
// dereferenced at the end, so prepare_drag_routing has to fill the context first, and config has
// to live through the call.
diagram::layout::StepStatus reroute_graph_edges(AppState& app, FlowchartState& state) {
    const pipeline::BuildContext build = pipeline::make_active_build_context(app, 0);
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    diagram::layout::DragRoutingContext routing;
    routing.config = &config;
    app.prepare_drag_routing(state.kind, state.graph, state.layout, true, routing);
    return diagram::layout::apply_overrides_and_reroute(state.layout, state.layout, state.overrides, state.graph,
                                                        config, *routing.pipeline);
}

// The active diagram has one kind, so at most one entry of the order matches. The routing step
// comes in as a parameter, and this function deals with its status and its exceptions.
void reroute_changed_view(AppState& app, const GraphReroute& reroute) {
    for (const DiagramStateIndex kind : kRerouteOrder) {
        if (diagram_state_index(app.diagram_state) != kind) continue;
        FlowchartState* state = graph_state_part(app.diagram_state);
        if (state == nullptr || !state->overrides.changed()) continue;
        diagram::layout::StepStatus status;
        try {
            status = reroute(app, *state);
        } catch (const std::exception& error) {
            handle_routing_failure(app, log_layout_failure("router", LayoutStage::edge_routing, error));
            continue;
        }
        // A success takes back an earlier router failure and leaves failures of other stages
        // standing.
        if (has_router_failure(app)) set_layout_failure(app, std::nullopt);
        ++app.view.view_generation;
        // From Throttled upwards the overrides stay marked as changed, so the next frame routes
        // them again.
        if (status < diagram::layout::StepStatus::Throttled) state->overrides.clear_changed();
        refresh_live_layout_debug_report(app);
    }
}

// Clearing the changed mark before the rebuild keeps the next frame from running into the same
// failure again.
void handle_routing_failure(AppState& app, LayoutFailure failure) {
    set_layout_failure(app, std::move(failure));
    if (FlowchartState* state = graph_state_part(app.diagram_state)) state->overrides.clear_changed();
    rebuild_active_view(app, RebuildRequest(RebuildReason::routing_failure));
}

// Compares with the context text and stage that reroute_changed_view passes when it logs a
// failure, so the two have to be changed together.
bool has_router_failure(const AppState& app) {
    const std::optional<LayoutFailure>& failure = app.document_status.layout_failure;
    return failure && failure->context == "router" && failure->stage == LayoutStage::edge_routing;
}

void update_canvas_view_frame(AppState& app, ui2::UIContext& ui, const FrameServices&) {
    reroute_changed_view(app, reroute_graph_edges);
    fit_after_resize(app, ui);
    // Stored after the resize fit has compared against the old value; moved ahead of it, the sizes
    // would match too early and the cap would be dropped.
    app.view.settled_canvas_size = canvas_size(app, ui);
    sync_canvas_viewport(app, ui);
    fit_while_pending(app, ui);
    restore_saved_view(app, ui);
    reveal_pending_target(app, ui);
    // The zoom toolbar: each step writes only what changed since the last frame.
    sync_zoom_label(ui, app);
    sync_engine_button(ui, app);
    sync_grid_snap_buttons(ui, app);
    layout_zoom_controls(ui, app);
    open_requested_toolbar_menus(ui, app);
}

}  // namespace app
