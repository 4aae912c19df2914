#include "app/rebuild/rebuild_frame.hpp"

#include "app/pipeline/layout_context.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"

namespace app::detail {

pipeline::EngineRequest engine_request_of(const pipeline::BuildContext& build, const diagram::DiagramGraph* graph) {
    pipeline::EngineRequest request;
    request.kind = build.engine_kind;
    request.graph = graph;
    request.elk_url = build.elk_url;
    request.elk_timeout_ms = build.elk_timeout_ms;
    return request;
}

std::unique_ptr<diagram::layout::IEdgeRouter> make_edge_router(diagram::DiagramType kind,
                                                               const pipeline::BuildContext& build) {
    if (!layout::engine_uses_edge_router(kind, build.engine_kind)) return nullptr;
    if (build.kernels == nullptr || build.kernels->edge_router_provider == nullptr) return nullptr;
    return build.kernels->edge_router_provider->router_for(diagram::layout::router_options_for(kind, build.engine_kind));
}

void retain_router_session(std::unique_ptr<diagram::layout::IEdgeRouter>& router,
                           const pipeline::BuildContext& build) {
    if (router == nullptr || !router->has_session() || build.layout_context == nullptr) return;
    build.layout_context->adopt_router(std::move(router),
                                       diagram::layout::router_options_for(build.diagram_type, build.engine_kind));
}

}  // namespace app::detail
