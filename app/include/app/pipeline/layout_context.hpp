#pragma once

// The long-lived layout services every build uses, and the edge router whose
// live session the canvas routes drags through.

#include <cstdint>
#include <memory>

#include "app/pipeline/engine_provider.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/routing/c4_kernel.hpp"
#include "layout/routing/column_refitter.hpp"
#include "layout/routing/edge_router.hpp"

namespace diagram::layout {
struct LayoutConfig;
}  // namespace diagram::layout

namespace app::pipeline {

// Move-only; destroyed edge-router provider first, then the engine provider.
struct LayoutKernels {
    std::unique_ptr<IEngineProvider> engine_provider;
    std::unique_ptr<diagram::layout::IEdgeRouterProvider> edge_router_provider;
    // Lays C4 views out; without one a built-in kernel does.
    std::unique_ptr<diagram::layout::IC4LayoutKernel> c4_kernel;
};

// The default engine provider, and the default router provider over a
// Dagre column refitter.
LayoutKernels make_layout_kernels();
std::unique_ptr<::layout::IColumnRefitter> make_column_refitter();

// The router of live routing on the canvas, with what drag routing carries
// from one run to the next. Belongs to one thread.
class LayoutContext {
public:
    // The provider belongs to a kernels record that outlives the context.
    explicit LayoutContext(const diagram::layout::IEdgeRouterProvider* provider) noexcept : provider_(provider) {}

    // Brings the session up to date before drag routing: a router without a
    // session routes everything once; none, or one made for another
    // selection, is replaced by the provider's. Null when the provider has
    // no router for the selection.
    diagram::layout::IEdgeRouter* ensure_router_session(const diagram::DiagramGraph& graph,
                                                        const diagram::layout::LayoutResult& result,
                                                        const diagram::layout::LayoutConfig& config,
                                                        const diagram::layout::RouterSelection& selection);
    // Takes a router that finished a full layout for the selection and
    // forgets what drag routing carried; one without a live session is
    // dropped and the held one kept.
    bool adopt_router(std::unique_ptr<diagram::layout::IEdgeRouter> router,
                      const diagram::layout::RouterSelection& selection);
    // Routes everything through the held router, if any.
    void route_with_session(const diagram::DiagramGraph& graph, const diagram::layout::LayoutResult& result,
                            const diagram::layout::LayoutConfig& config);
    void reset_router();
    // Keeps the router.
    void clear_carry_over();

    diagram::layout::IEdgeRouter* router() const noexcept { return router_.get(); }
    // Where the drag-routing steps read and update the context in place.
    std::int64_t* last_live_route_ns() noexcept { return &last_live_route_ns_; }
    diagram::layout::LayoutResult* carry_over() noexcept { return &carry_over_; }
    bool* carry_over_invalidated() noexcept { return &carry_over_invalidated_; }

private:
    const diagram::layout::IEdgeRouterProvider* provider_;
    std::unique_ptr<diagram::layout::IEdgeRouter> router_;
    diagram::layout::RouterSelection selection_;
    std::int64_t last_live_route_ns_ = 0;  // monotonic; 0: never
    diagram::layout::LayoutResult carry_over_;
    bool carry_over_invalidated_ = true;
};

}  // namespace app::pipeline
