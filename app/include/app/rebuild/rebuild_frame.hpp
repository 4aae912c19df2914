#pragma once

// What every per-type layout body shares: the edge router of its run and
// the live session it leaves to the canvas.

#include <functional>
#include <memory>

#include "app/pipeline/build_context.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "diagram/diagram_type.hpp"
#include "layout/routing/edge_router.hpp"

namespace app::detail {

// What the build's engine kind asks of the engine provider, with the graph
// for engines that read it (the activity tile); the graph must outlive the
// engine.
pipeline::EngineRequest engine_request_of(const pipeline::BuildContext& build,
                                          const diagram::DiagramGraph* graph = nullptr);

// A router of the build's router provider when the kind routes the build's
// engine with one; null otherwise, or without a provider.
std::unique_ptr<diagram::layout::IEdgeRouter> make_edge_router(diagram::DiagramType kind,
                                                               const pipeline::BuildContext& build);

// A router that holds a live session moves into the build's layout context,
// where drags reuse it; any other stays with the caller.
void retain_router_session(std::unique_ptr<diagram::layout::IEdgeRouter>& router,
                           const pipeline::BuildContext& build);

// A layout-only run with the engine the request gives: no router, no
// engine usage. With the build's failure slot a std::exception of the run
// is logged as the "layout-structure" stage of that engine and kept in the
// slot when it is still empty (a build's first failure wins); false then.
// Without a slot it passes to the caller.
bool run_structure_stage(const pipeline::BuildContext& build, const pipeline::EngineRequest& request,
                         const std::function<void(const layout::ILayoutEngine&)>& run);

}  // namespace app::detail
