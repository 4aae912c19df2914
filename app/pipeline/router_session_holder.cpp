/*
 * Keeps one edge router together with the selection it was made for, so that repeated requests
 * with an equal selection share a routing session. A router comes either from the provider on
 * demand or from a caller that hands over one already routed.
 */
#include "app/pipeline/router_session_holder.hpp"

namespace app::pipeline {

namespace {

bool same_selection(const diagram::layout::RouterSelection& a, const diagram::layout::RouterSelection& b) {
    return a.engine_kind == b.engine_kind && a.type_spacing == b.type_spacing && a.nested_routing == b.nested_routing;
}

}  // namespace

diagram::layout::IEdgeRouter* RouterSessionHolder::route(const diagram::layout::IEdgeRouterProvider& provider,
                                                         const diagram::layout::RouterSelection& selection,
                                                         const diagram::DiagramGraph& graph,
                                                         const diagram::layout::LayoutResult& result,
                                                         const diagram::layout::LayoutConfig& config) {
    if (!router_ || !same_selection(selection, selection_)) {
        router_ = provider.router_for(selection);
        selection_ = selection;
    }
    // Only a router without a session is routed, so a changed graph alone does not cause new
    // routing here. A null router from the provider is returned as null and requested again next
    // time.
    if (router_ && !router_->has_session()) router_->route_all(graph, result, config);
    return router_.get();
}

bool RouterSessionHolder::adopt(std::unique_ptr<diagram::layout::IEdgeRouter> router,
                                const diagram::layout::RouterSelection& selection) {
    if (!router || !router->has_session()) return false;
    router_ = std::move(router);
    selection_ = selection;
    return true;
}

}  // namespace app::pipeline
