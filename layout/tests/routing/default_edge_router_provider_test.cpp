#include "layout/routing/default_edge_router_provider.hpp"

#include <gtest/gtest.h>

#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/lumaret_edge_router.hpp"

namespace {

using diagram::layout::DefaultEdgeRouterProvider;
using diagram::layout::LibavoidEdgeRouter;
using diagram::layout::LumaretEdgeRouter;
using diagram::layout::RouterSelection;
using layout::LayoutEngineKind;

TEST(DefaultEdgeRouterProvider, EveryKindButTheSelfRoutingOneGetsTheSessionRouter) {
    auto refitter = std::make_unique<layout::DagreColumnRefitter>();
    const layout::IColumnRefitter* kept = refitter.get();
    const DefaultEdgeRouterProvider provider(std::move(refitter));
    EXPECT_EQ(provider.column_refitter(), kept);
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        const auto router = provider.router_for(RouterSelection{.engine_kind = static_cast<LayoutEngineKind>(kind)});
        ASSERT_NE(router, nullptr);
        EXPECT_NE(dynamic_cast<const LibavoidEdgeRouter*>(router.get()), nullptr);
        EXPECT_FALSE(router->has_session());
    }
}

TEST(DefaultEdgeRouterProvider, SelfRoutingKindGetsTheInHouseAdapterWithTheProvidersRefitter) {
    auto refitter = std::make_unique<layout::DagreColumnRefitter>();
    const layout::IColumnRefitter* kept = refitter.get();
    const DefaultEdgeRouterProvider provider(std::move(refitter));
    const auto router = provider.router_for(RouterSelection{.engine_kind = LayoutEngineKind::dagre_self_route});
    const auto* adapter = dynamic_cast<const LumaretEdgeRouter*>(router.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->column_refitter(), kept);
    EXPECT_EQ(adapter->search_budget(), 10000u);
    EXPECT_TRUE(adapter->budget_enabled());
    EXPECT_FALSE(adapter->has_session());
}

}  // namespace
