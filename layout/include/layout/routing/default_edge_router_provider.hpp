#pragma once

#include <cstdint>
#include <memory>

#include "layout/routing/column_refitter.hpp"
#include "layout/routing/edge_router.hpp"

namespace diagram::layout {

// A* expansions a drag's re-route may spend.
inline constexpr std::uint64_t kLumaretSearchBudget = 10000;

// Hands every layout run the router of its engine kind. Owns the column
// refitter that the in-house router's adapter refits with, so the routers
// it hands out must not outlive it.
class DefaultEdgeRouterProvider final : public IEdgeRouterProvider {
public:
    explicit DefaultEdgeRouterProvider(std::unique_ptr<::layout::IColumnRefitter> refitter)
        : refitter_(std::move(refitter)) {}

    // The in-house router's adapter for the self-routing layered engine,
    // with the provider's refitter; the ext/avoid session router otherwise.
    std::unique_ptr<IEdgeRouter> router_for(const RouterSelection& selection) const override;

    const ::layout::IColumnRefitter* column_refitter() const noexcept { return refitter_.get(); }

private:
    std::unique_ptr<::layout::IColumnRefitter> refitter_;
};

}  // namespace diagram::layout
