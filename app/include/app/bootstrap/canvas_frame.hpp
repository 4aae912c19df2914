#pragma once

// The canvas view's work of each frame: re-routing after a drag, the fit
// after a resize or on request, a saved view's restore and the zoom label.

#include <functional>

#include "app/app_state.hpp"
#include "app/pipeline/document_status.hpp"
#include "layout/pipeline/pipeline_step.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct FrameServices;

// Routes the edges of a graph view again under its changed overrides; may
// throw a standard exception.
using GraphReroute = std::function<diagram::layout::StepStatus(AppState&, FlowchartState&)>;

// The re-route of the canvas: through the routing pipeline of a drag commit.
diagram::layout::StepStatus reroute_graph_edges(AppState& app, FlowchartState& state);

void update_canvas_view_frame(AppState& app, ui2::UIContext& ui, const FrameServices& services);

// Re-routes the active graph view when its overrides changed. A failure is
// logged and shown, and a fresh layout replaces the re-route.
void reroute_changed_view(AppState& app, const GraphReroute& reroute);

// Shows the failure, drops the overrides' change and lays the view out again.
void handle_routing_failure(AppState& app, LayoutFailure failure);
// The shown failure is one of the edge router.
bool has_router_failure(const AppState& app);

}  // namespace app
