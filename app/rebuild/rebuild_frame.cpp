/*
 * Turns a BuildContext into what a layout pass needs, an engine request and an edge router, and
 * runs a structure layout inside the failure guard. The caller owns the router during its pass;
 * retain_router_session is for afterwards, when the layout context may take the router over.
 */
#include "app/rebuild/rebuild_frame.hpp"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/pipeline/document_status.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "layout/engine_kind.hpp"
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

// Null is a normal result: the engine may not use a router for this diagram type, or no provider
// may be set.
std::unique_ptr<diagram::layout::IEdgeRouter> make_edge_router(diagram::DiagramType kind,
                                                               const pipeline::BuildContext& build) {
    if (!layout::engine_uses_edge_router(kind, build.engine_kind)) return nullptr;
    if (build.kernels == nullptr || build.kernels->edge_router_provider == nullptr) return nullptr;
    return build.kernels->edge_router_provider->router_for(diagram::layout::router_options_for(kind, build.engine_kind));
}

void retain_router_session(std::unique_ptr<diagram::layout::IEdgeRouter>& router,
                           const pipeline::BuildContext& build) {
    // Without a session or a context to hold it, the router stays with the caller and ends with
    // the caller's pointer.
    if (router == nullptr || !router->has_session() || build.layout_context == nullptr) return;
    build.layout_context->adopt_router(std::move(router),
                                       diagram::layout::router_options_for(build.diagram_type, build.engine_kind));
}

bool run_structure_stage(const pipeline::BuildContext& build, const pipeline::EngineRequest& request,
                         const std::function<void(const layout::ILayoutEngine&)>& run) {
    // Only the layout is guarded: a missing engine reaches the caller.
    pipeline::EngineSelection selection;
    // The selection stays in this scope so that it outlives the engine pointer taken from it,
    // which the guarded call still uses.
    if (build.engine_provider != nullptr) selection = build.engine_provider->engine_for(request);
    const layout::ILayoutEngine* engine = selection.engine_ptr();
    if (engine == nullptr) throw std::runtime_error("no layout engine for the diagram");
    const std::string name(engine->name());
    return run_guarded_stage(build.layout_failure, name, LayoutStage::layout_structure, [&] { run(*engine); });
}

}  // namespace app::detail
