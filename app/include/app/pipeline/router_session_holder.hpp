#pragma once

#include <memory>

#include "layout/routing/edge_router.hpp"

namespace diagram::layout {
struct LayoutConfig;
struct LayoutResult;
}  // namespace diagram::layout

namespace app::pipeline {

// One view's edge router and its live session, kept across layout runs and
// drags.
class RouterSessionHolder {
public:
    // The held router, asked of the provider when there is none or the
    // selection changed; a router without a live session first builds one
    // from the result. Null when the provider has no router for the selection.
    diagram::layout::IEdgeRouter* route(const diagram::layout::IEdgeRouterProvider& provider,
                                        const diagram::layout::RouterSelection& selection,
                                        const diagram::DiagramGraph& graph,
                                        const diagram::layout::LayoutResult& result,
                                        const diagram::layout::LayoutConfig& config);
    // Takes a router that finished a full layout for the selection; one
    // without a live session is dropped and the held one kept.
    bool adopt(std::unique_ptr<diagram::layout::IEdgeRouter> router,
               const diagram::layout::RouterSelection& selection);

    diagram::layout::IEdgeRouter* router() const noexcept { return router_.get(); }
    void reset() noexcept { router_.reset(); }

private:
    std::unique_ptr<diagram::layout::IEdgeRouter> router_;
    diagram::layout::RouterSelection selection_;
};

}  // namespace app::pipeline
