/*
 * Checks that dagre_self_route switches on in-house routing, with its tuning and both drag
 * options, while the other kinds tried get default options.
 */
#include "layout/routing/routing_options.hpp"

#include <gtest/gtest.h>

namespace {

using diagram::layout::RouterTuning;
using diagram::layout::routing_options_for_engine;
using layout::LayoutEngineKind;

TEST(RoutingOptions, OnlyTheSelfRoutingKindRoutesInHouse) {
    const auto self = routing_options_for_engine(LayoutEngineKind::dagre_self_route);
    ASSERT_TRUE(self.tuning.has_value());
    EXPECT_EQ(*self.tuning, (RouterTuning{20.0f, 12.0f, 12.0f, 8.0f, 0}));
    EXPECT_TRUE(self.self_route);
    EXPECT_TRUE(self.live_drag_routing);
    EXPECT_TRUE(self.unthrottled_drag_routing);

    // The list leaves out 9 and adds -1 and 99, so numbers outside the usual run are covered too.
    for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, -1, 99}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(routing_options_for_engine(static_cast<LayoutEngineKind>(kind)), diagram::layout::RoutingOptions{});
    }
}

}  // namespace
