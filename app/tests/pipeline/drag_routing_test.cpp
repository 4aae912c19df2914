#include "app/pipeline/drag_routing.hpp"

#include <gtest/gtest.h>

#include "tests/pipeline/provider_fixtures.hpp"

namespace app::pipeline {
namespace {

using layout::LayoutEngineKind;

struct DragCase {
    int kind;
    bool live_setting;
    int interval_ms;
    bool live;
    bool rate_limited;
};

TEST(DragRouting, TheSelfRoutingKindIsAlwaysLiveAndNeverThrottled) {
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
    EXPECT_EQ(fixed_router_of(&provider, LayoutEngineKind::dagre), nullptr);
    const layout::IFixedPositionRouter* router = fixed_router_of(&provider, LayoutEngineKind::graphviz);
    EXPECT_NE(router, nullptr);
    EXPECT_EQ(router, provider.fixed_position_router(LayoutEngineKind::graphviz));
}

}  // namespace
}  // namespace app::pipeline
