#pragma once

#include <memory>

#include "layout/routing/column_refitter.hpp"
#include "layout/routing/edge_router.hpp"

namespace diagram::layout {

// Hands every layout run the router of its engine kind. Owns the column
// refitter that the in-house router's adapter refits with, so the routers
// it hands out must not outlive it.
class DefaultEdgeRouterProvider final : public IEdgeRouterProvider {
public:
    explicit DefaultEdgeRouterProvider(std::unique_ptr<::layout::IColumnRefitter> refitter)
        : refitter_(std::move(refitter)) {}

    // The ext/avoid session router for every kind but the self-routing
    // layered engine, whose in-house router has no adapter to this
    // interface yet: that kind gets no router.
    std::unique_ptr<IEdgeRouter> router_for(const RouterSelection& selection) const override;

    const ::layout::IColumnRefitter* column_refitter() const noexcept { return refitter_.get(); }

private:
    std::unique_ptr<::layout::IColumnRefitter> refitter_;
};

}  // namespace diagram::layout
