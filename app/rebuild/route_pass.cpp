/*
 * Routes the edges of a graph state whose boxes already exist, when the build asks for it and the
 * engine's options call for self routing. Callers test wants_route_pass first, because
 * run_route_pass does not repeat that test.
 */
#include "app/rebuild/route_pass.hpp"

#include <memory>

#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "layout/routing/routing_options.hpp"

namespace app::detail {

bool wants_route_pass(const pipeline::BuildContext& build, const diagram::DiagramGraph& graph) {
    return build.route_pass && diagram::layout::routing_options_for_engine(build.engine_kind).self_route &&
           !graph.has_bar_node();
}

void run_route_pass(FlowchartState& state, const pipeline::BuildContext& build) {
    run_guarded_stage(build.layout_failure, "router", LayoutStage::edge_routing, [&] {
        std::unique_ptr<diagram::layout::IEdgeRouter> router = make_edge_router(state.kind, build);
        if (router == nullptr) return;
        const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
        router->route_all(state.graph, state.layout, config);
        if (!router->write_routes(state.graph, state.layout)) return;
        // The base layout gets the same routes as the drawn one, and stays untouched when
        // write_routes returns false.
        state.base_layout.edge_routes = state.layout.edge_routes;
        retain_router_session(router, build);
    });
}

}  // namespace app::detail
