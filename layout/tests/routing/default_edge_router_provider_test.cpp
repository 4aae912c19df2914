/*
 * Checks which router the default provider hands out for a layout engine kind, and which options
 * router_options_for derives from the diagram kind. The provider takes ownership of a column
 * refitter and passes that same object on to the self-routing adapter. The concrete router type is
 * told apart by dynamic_cast, since router_for returns a common interface.
 */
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
    // The address has to be taken before the move, which leaves the unique_ptr empty; it then
    // serves as the identity to compare with.
    const layout::IColumnRefitter* kept = refitter.get();
    const DefaultEdgeRouterProvider provider(std::move(refitter));
    EXPECT_EQ(provider.column_refitter(), kept);
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        const auto router = provider.router_for(RouterSelection{.engine_kind = static_cast<LayoutEngineKind>(kind)});
        // Stops the test here on null, because the lines below dereference the router.
        ASSERT_NE(router, nullptr);
        EXPECT_NE(dynamic_cast<const LibavoidEdgeRouter*>(router.get()), nullptr);
        // A session comes from routing a graph, and this router has not been given one yet.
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
    // Must be the very object the provider holds, not a second refitter of the same type.
    EXPECT_EQ(adapter->column_refitter(), kept);
    EXPECT_EQ(adapter->search_budget(), 10000u);
    EXPECT_TRUE(adapter->budget_enabled());
    EXPECT_FALSE(adapter->has_session());
}

}  // namespace

namespace {

TEST(RouterOptionsFor, ArrowLengthAndNestedRoutingFollowTheDiagramKind) {
    using diagram::DiagramType;
    struct Case {
        DiagramType kind;
        float spacing;
        bool nested;
    };
    // Flowchart and activity diagrams use 11 and the others here 8. Nested routing is off just for
    // the two C4 kinds, so the two options vary independently.
    const Case cases[] = {
        {DiagramType::Flowchart, 11.0f, true},        {DiagramType::PlantumlState, 8.0f, true},
        {DiagramType::PlantumlActivity, 11.0f, true}, {DiagramType::PlantumlClass, 8.0f, true},
        {DiagramType::C4Context, 8.0f, false},        {DiagramType::PlantumlC4Context, 8.0f, false},
    };
    for (const Case& c : cases) {
        const RouterSelection s = diagram::layout::router_options_for(c.kind, LayoutEngineKind::graphviz);
        EXPECT_EQ(s.engine_kind, LayoutEngineKind::graphviz);
        EXPECT_FLOAT_EQ(s.type_spacing, c.spacing) << static_cast<int>(c.kind);
        EXPECT_EQ(s.nested_routing, c.nested) << static_cast<int>(c.kind);
    }
}

}  // namespace
