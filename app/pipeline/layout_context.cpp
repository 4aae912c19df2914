/*
 * Holds one edge router for a layout context and decides when it is replaced, routed or dropped;
 * it also builds the engine, router and C4 kernels. The router and the selection it was made for
 * are kept as a pair, so a request with an equal selection reuses the router and its session.
 * Adopting or resetting a router also wipes the carry-over result and the last live route time.
 */
#include "app/pipeline/layout_context.hpp"

#include "layout/routing/default_edge_router_provider.hpp"

namespace app::pipeline {

namespace {

bool same_selection(const diagram::layout::RouterSelection& a, const diagram::layout::RouterSelection& b) {
    return a.engine_kind == b.engine_kind && a.type_spacing == b.type_spacing && a.nested_routing == b.nested_routing;
}

}  // namespace

LayoutKernels make_layout_kernels() {
    LayoutKernels kernels;
    kernels.engine_provider = std::make_unique<DefaultEngineProvider>();
    kernels.edge_router_provider = std::make_unique<diagram::layout::DefaultEdgeRouterProvider>(make_column_refitter());
    kernels.c4_kernel = std::make_unique<diagram::layout::C4LayoutKernel>();
    return kernels;
}

std::unique_ptr<::layout::IColumnRefitter> make_column_refitter() {
    return std::make_unique<::layout::DagreColumnRefitter>();
}

diagram::layout::IEdgeRouter* LayoutContext::ensure_router_session(const diagram::DiagramGraph& graph,
                                                                   const diagram::layout::LayoutResult& result,
                                                                   const diagram::layout::LayoutConfig& config,
                                                                   const diagram::layout::RouterSelection& selection) {
    // A new router is requested when none is held or when engine kind, type spacing or nested
    // routing differs. Without a provider the held router, or null, stays.
    if ((!router_ || !same_selection(selection, selection_)) && provider_ != nullptr) {
        router_ = provider_->router_for(selection);
        selection_ = selection;
    }
    // A router that already has a session is returned as it is; graph, result and config are used
    // only to start one.
    if (router_ && !router_->has_session()) router_->route_all(graph, result, config);
    return router_.get();
}

bool LayoutContext::adopt_router(std::unique_ptr<diagram::layout::IEdgeRouter> router,
                                 const diagram::layout::RouterSelection& selection) {
    if (!router || !router->has_session()) return false;
    router_ = std::move(router);
    selection_ = selection;
    clear_carry_over();
    return true;
}

// Routes again even when a session exists, unlike ensure_router_session, and does nothing without
// a router.
void LayoutContext::route_with_session(const diagram::DiagramGraph& graph, const diagram::layout::LayoutResult& result,
                                       const diagram::layout::LayoutConfig& config) {
    if (router_) router_->route_all(graph, result, config);
}

void LayoutContext::reset_router() {
    router_.reset();
    clear_carry_over();
}

void LayoutContext::clear_carry_over() {
    last_live_route_ns_ = 0;
    carry_over_ = diagram::layout::LayoutResult{};
    carry_over_invalidated_ = true;
}

}  // namespace app::pipeline
