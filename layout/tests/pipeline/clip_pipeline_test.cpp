#include "layout/pipeline/clip_pipeline.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "../routing/routing_graphs.hpp"

namespace {

using diagram::DiagramGraph;
using diagram::layout::LayoutConfig;
using diagram::layout::LayoutResult;
using ::layout::EngineClass;
namespace t = diagram::layout::testing;

// A above a diamond D, with C beside D. A-D has a centre-to-centre route,
// A-C an empty entry, D-C no entry at all.
struct ThreeNodes {
    DiagramGraph graph;
    LayoutResult result;
    std::uint32_t routed = 0;
    std::uint32_t empty = 0;
    std::uint32_t missing = 0;

    ThreeNodes() {
        const std::uint32_t a = graph.add_node(t::make_node("A"));
        const std::uint32_t d = graph.add_node(t::make_node("D", model::NodeShape::Diamond));
        const std::uint32_t c = graph.add_node(t::make_node("C"));
        routed = t::add_edge(graph, a, d);
        empty = t::add_edge(graph, a, c);
        missing = t::add_edge(graph, d, c);
        result.nodes[a] = {0, 0, 80, 40, 0};
        result.nodes[d] = {0, 200, 80, 80, 0};
        result.nodes[c] = {300, 220, 80, 40, 0};
        // Engine geometry ending on the boxes: the diamond's end lies on its
        // box, off its outline.
        result.edge_routes[routed] = {{40, 40}, {40, 120}, {20, 120}, {20, 200}};
        result.edge_routes[empty] = {};
    }
};

TEST(ClipPipeline, StepsFollowTheEngineClass) {
    struct Case {
        EngineClass engine;
        bool routed_changes;
        bool empty_filled;
    };
    const Case cases[] = {
        {EngineClass::local, true, false},
        {EngineClass::outside_program, true, true},
        {EngineClass::activity_grid, false, true},
        {static_cast<EngineClass>(3), false, false},
    };
    for (const Case& c : cases) {
        ThreeNodes f;
        const auto before = f.result.edge_routes.at(f.routed);
        diagram::layout::run_clip_pipeline(f.graph, f.result, c.engine, LayoutConfig{});
        SCOPED_TRACE(static_cast<int>(c.engine));
        const auto& routed = f.result.edge_routes.at(f.routed);
        EXPECT_EQ(routed != before, c.routed_changes);
        if (c.routed_changes) {
            ASSERT_GE(routed.size(), 2u);
            EXPECT_FLOAT_EQ(routed.front().y, 40.0f);  // A's bottom side
            const glm::vec2 end = routed.back();
            EXPECT_NEAR(std::fabs(end.x - 40.0f) / 40.0f + std::fabs(end.y - 240.0f) / 40.0f, 1.0f, 1e-3f)
                << end.x << "," << end.y;
        }
        const auto& empty = f.result.edge_routes.at(f.empty);
        EXPECT_EQ(empty.size(), c.empty_filled ? 2u : 0u);
        if (c.empty_filled) {
            // The centre line from (40, 20) to (340, 240) leaves A through
            // its bottom and C through its top.
            EXPECT_NEAR(empty.front().x, 40.0f + 20.0f * 300.0f / 220.0f, 1e-3f);
            EXPECT_FLOAT_EQ(empty.front().y, 40.0f);
            EXPECT_FLOAT_EQ(empty.back().y, 220.0f);
        }
        EXPECT_FALSE(f.result.edge_routes.contains(f.missing));
    }
}

// A layered engine's route from centre to centre loses the points inside
// its boxes.
TEST(ClipPipeline, LocalEnginesCutRoutesAtTheOutlines) {
    ThreeNodes f;
    f.result.edge_routes[f.routed] = {{40, 20}, {40, 30}, {40, 120}, {40, 240}};
    diagram::layout::run_clip_pipeline(f.graph, f.result, EngineClass::local, LayoutConfig{});
    const auto& routed = f.result.edge_routes.at(f.routed);
    ASSERT_EQ(routed.size(), 3u);
    EXPECT_FLOAT_EQ(routed.front().y, 40.0f);
    EXPECT_FLOAT_EQ(routed[1].y, 120.0f);
    EXPECT_FLOAT_EQ(routed.back().x, 40.0f);
    EXPECT_FLOAT_EQ(routed.back().y, 200.0f);  // the diamond's top corner
}

TEST(ClipPipeline, UnroutedStepLeavesSelfLoopsAndMissingBoxesAlone) {
    ThreeNodes f;
    const std::uint32_t a = f.graph.nodes.front().id;
    const std::uint32_t loop = t::add_edge(f.graph, a, a);
    const std::uint32_t ghost = t::add_edge(f.graph, a, 999);
    f.result.edge_routes[loop] = {};
    f.result.edge_routes[ghost] = {};
    diagram::layout::run_clip_pipeline(f.graph, f.result, EngineClass::activity_grid, LayoutConfig{});
    EXPECT_TRUE(f.result.edge_routes.at(loop).empty());
    EXPECT_TRUE(f.result.edge_routes.at(ghost).empty());
}

}  // namespace
