/*
 * Picks the edge router by engine kind: dagre_self_route gets the lumaret router, other kinds the
 * libavoid one.
 */
#include "layout/routing/default_edge_router_provider.hpp"

#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/lumaret_edge_router.hpp"

namespace diagram::layout {

std::unique_ptr<IEdgeRouter> DefaultEdgeRouterProvider::router_for(const RouterSelection& selection) const {
    if (selection.engine_kind == ::layout::LayoutEngineKind::dagre_self_route) {
        // The refitter is passed as a raw pointer and stays owned by the provider.
        return std::make_unique<LumaretEdgeRouter>(kLumaretSearchBudget, true, selection, refitter_.get());
    }
    return std::make_unique<LibavoidEdgeRouter>(selection);
}

}  // namespace diagram::layout
