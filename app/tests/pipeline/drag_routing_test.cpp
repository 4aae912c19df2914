/*
 * Checks the decisions made about edge routing while a node is dragged: whether routes are
 * computed live, whether that is rate limited, and which router does it. The first test drives the
 * two yes-or-no questions from settings and an engine kind. The others use a DefaultEngineProvider
 * with a counting runner and compare the chosen routers by address, so they check which object was
 * picked and not the routes it would draw.
 */
#include "app/pipeline/drag_routing.hpp"

#include <gtest/gtest.h>

#include "tests/support/idle_edge_router.hpp"

#include "tests/pipeline/provider_fixtures.hpp"

namespace app::pipeline {
namespace {

using layout::LayoutEngineKind;

// The first three fields are input, the last two the expected answers. The kind is a plain number
// so that the table can hold values without naming an enumerator.
struct DragCase {
    int kind;
    bool live_setting;
    int interval_ms;
    bool live;
    bool rate_limited;
};

TEST(DragRouting, TheSelfRoutingKindIsAlwaysLiveAndNeverThrottled) {
    // Kind 9 is live even with the setting off and is not limited even at 100 ms. For the other
    // kinds live follows the setting, and the limit holds for an interval above zero: 1 and 100
    // are limited, 0 and -5 are not. The two answers are independent, as kind 0 with the setting
    // off and 100 ms is not live but still limited.
    const DragCase cases[] = {
        {9, false, 100, true, false},
        {9, true, 0, true, false},
        {0, false, 100, false, true},
        {0, true, 100, true, true},
        {0, true, 0, true, false},
        {0, false, -5, false, false},
        {7, true, 1, true, true},
        {2, false, 100, false, true},
        {42, true, 100, true, true},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.kind);
        LayoutSettings settings;
        settings.libavoid_drag_live_route = c.live_setting;
        settings.libavoid_drag_route_interval_ms = c.interval_ms;
        // The Graphviz drag settings play no part here.
        settings.graphviz_drag_live_route = !c.live_setting;
        // An interval of 100 becomes 0 here, 0 becomes 100 and -5 becomes 105, so reading the
        // wrong setting would flip the limit. In the row with 1 this gives 99, where only the
        // negated live flag tells the settings apart.
        settings.graphviz_drag_route_interval_ms = 100 - c.interval_ms;
        const auto kind = static_cast<LayoutEngineKind>(c.kind);
        EXPECT_EQ(live_drag_routing_enabled(kind, settings), c.live);
        EXPECT_EQ(drag_route_rate_limited(kind, settings), c.rate_limited);
    }
}

TEST(DragRouting, TheFixedRouterComesFromTheProviderForGraphvizOnly) {
    EXPECT_EQ(fixed_router_of(nullptr, LayoutEngineKind::graphviz), nullptr);
    auto state = std::make_shared<app::testing::CountingRunner::State>();
    DefaultEngineProvider provider(app::testing::RowLayout{}, std::make_unique<app::testing::CountingRunner>(state));
    // A provider alone is not enough: a kind other than Graphviz gets no fixed router.
    EXPECT_EQ(fixed_router_of(&provider, LayoutEngineKind::dagre), nullptr);
    const layout::IFixedPositionRouter* router = fixed_router_of(&provider, LayoutEngineKind::graphviz);
    EXPECT_NE(router, nullptr);
    // The same address shows that the provider's own router is handed on, so the pointer is
    // borrowed from the provider.
    EXPECT_EQ(router, provider.fixed_position_router(LayoutEngineKind::graphviz));
}

TEST(DragRouting, TheRouterChoice) {
    using diagram::layout::DragRoutingMode;
    auto state = std::make_shared<app::testing::CountingRunner::State>();
    DefaultEngineProvider provider(app::testing::RowLayout{}, std::make_unique<app::testing::CountingRunner>(state));
    const layout::IFixedPositionRouter* graphviz = provider.fixed_position_router(LayoutEngineKind::graphviz);
    // Without this stop a null router would end up in the expected value below, and the comparison
    // could pass on two nulls.
    ASSERT_NE(graphviz, nullptr);
    app::testing::IdleEdgeRouter kept;
    // The three possible outcomes. The first two hold plain pointers to the local router and to
    // the provider's router, so both objects have to outlive them; the default one stands for no
    // usable router.
    const DragRouterChoice injected{&kept, nullptr, true, DragRoutingMode::Injected};
    const DragRouterChoice fixed{nullptr, graphviz, false, DragRoutingMode::FixedPosition};
    const DragRouterChoice steps{};

    struct Case {
        bool allowed;
        bool with_router;
        bool with_provider;
        LayoutEngineKind kind;
        const DragRouterChoice* choice;
    };
    // A kept router wins when it is allowed, even though the provider could offer one for
    // Graphviz. When it is allowed but missing, the result is the default choice and not the
    // provider's router. The provider is asked only when the kept router is not allowed.
    const Case cases[] = {
        {true, true, true, LayoutEngineKind::graphviz, &injected},
        {true, false, true, LayoutEngineKind::graphviz, &steps},  // allowed but none kept
        {false, true, true, LayoutEngineKind::graphviz, &fixed},
        {false, true, true, LayoutEngineKind::dagre, &steps},     // the provider has none for the kind
        {false, true, false, LayoutEngineKind::graphviz, &steps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.allowed << c.with_router << c.with_provider);
        EXPECT_EQ(choose_drag_router(c.allowed, c.with_router ? &kept : nullptr, c.with_provider ? &provider : nullptr,
                                     c.kind),
                  *c.choice);
    }
    // Asking for the fixed router directly gives the same results as the rows where the kept
    // router is not allowed.
    EXPECT_EQ(fixed_router_choice(&provider, LayoutEngineKind::graphviz), fixed);
    EXPECT_EQ(fixed_router_choice(nullptr, LayoutEngineKind::graphviz), steps);
}

}  // namespace
}  // namespace app::pipeline
