/*
 * Runs the router on small hand-placed scenes and compares the returned routes with numbers worked
 * out from the node boxes. Each test fills a Fixture with nodes, positions and edges, then passes
 * both halves to route. A result holds one route per input edge, in input order, while a refused
 * scene yields no result.
 */
#include "layout/routing/libavoid_fixed_position_router.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "layout/pipeline/self_loops.hpp"
#include "tests/support/route_checks.hpp"

namespace {

using diagram::layout::LibavoidFixedPositionRouter;
using diagram::layout::self_loop_route;
using layout::EdgePort;
using layout::LayoutEdge;
using layout::LayoutInput;
using layout::LayoutNode;
using layout::NodePositions;
using layout::testing::touches_its_nodes;

// A node counts as placed only if positions also has its id, which unplaced leaves out. The
// reference returned by edge points into a vector, so finish with it before adding another edge.
struct Fixture {
    LayoutInput input;
    NodePositions positions;

    void node(const std::string& id, float x, float y, float w = 60.0f, float h = 40.0f) {
        unplaced(id, w, h);
        positions[id] = {x, y};
    }
    void unplaced(const std::string& id, float w = 60.0f, float h = 40.0f) {
        LayoutNode& n = input.nodes.emplace_back();
        n.id = id;
        n.size = {w, h};
    }
    LayoutEdge& edge(const std::string& from, const std::string& to) {
        LayoutEdge& e = input.edges.emplace_back();
        e.source = from;
        e.target = to;
        return e;
    }
};

// Compares coordinates exactly. An empty route passes, having no pair to compare, so the check can
// also run over the slot of a skipped edge.
bool orthogonal_without_stubs(const layout::Polyline& route) {
    for (std::size_t i = 1; i < route.size(); ++i) {
        if (route[i] == route[i - 1]) return false;
        if (route[i].x != route[i - 1].x && route[i].y != route[i - 1].y) return false;
    }
    return true;
}

TEST(LibavoidFixedPositionRouter, RoutesBetweenPlacedNodesAndSkipsUnplacedEnds) {
    Fixture f;
    f.node("a", 0, 0);
    f.node("b", 300, 0);
    f.node("c", 150, 0);  // between a and b: the route must go round it
    f.node("d", 0, 200);
    f.unplaced("lost");
    f.edge("a", "b");
    f.edge("a", "lost");
    f.edge("d", "b");
    const LibavoidFixedPositionRouter router(20.0f);
    EXPECT_TRUE(router.route_only_available());
    const auto out = router.route(f.input, f.positions);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->edge_routes.size(), 3u);
    EXPECT_TRUE(touches_its_nodes(*out, 0, "a", "b"));
    // The skipped edge keeps its slot; dropping it would shift d-b from index 2 to 1.
    EXPECT_TRUE(out->edge_routes[1].empty());
    EXPECT_TRUE(touches_its_nodes(*out, 2, "d", "b"));
    for (const auto& route : out->edge_routes) EXPECT_TRUE(orthogonal_without_stubs(route));
    const layout::NodeBox& c = out->nodes.at("c");
    for (std::size_t i = 1; i < out->edge_routes[0].size(); ++i) {
        const glm::vec2 p = out->edge_routes[0][i - 1], q = out->edge_routes[0][i];
        // A straight line from a to b at y = 20 would cut c, which covers x 150 to 210 and y 0 to
        // 40. The comparisons are strict, so running along c's border is allowed.
        const bool crosses = std::min(p.x, q.x) < c.position.x + c.size.x && std::max(p.x, q.x) > c.position.x &&
                             std::min(p.y, q.y) < c.position.y + c.size.y && std::max(p.y, q.y) > c.position.y;
        EXPECT_FALSE(crosses);
    }
    EXPECT_FALSE(out->nodes.contains("lost"));
    // b ends at x = 300 + 60 and d at y = 200 + 40.
    EXPECT_EQ(out->size, glm::vec2(360.0f, 240.0f));
}

TEST(LibavoidFixedPositionRouter, NoEdgesGivesAnEmptyOutput) {
    Fixture f;
    f.node("a", 0, 0);
    const auto out = LibavoidFixedPositionRouter(20.0f).route(f.input, f.positions);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->edge_routes.empty());
    // The placed node is left out too: without edges the result is present but blank.
    EXPECT_TRUE(out->nodes.empty());
}

TEST(LibavoidFixedPositionRouter, PlainSelfLoopsNestOutwardInInputOrder) {
    Fixture f;
    f.node("a", 10, 20, 80, 40);
    for (int k = 0; k < 3; ++k) f.edge("a", "a");
    const auto out = LibavoidFixedPositionRouter(15.0f).route(f.input, f.positions);
    ASSERT_TRUE(out.has_value());
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(out->edge_routes[k], self_loop_route({10, 20, 80, 40}, k, 15.0f)) << k;
        // The right side is at 10 + 80 = 90, and each loop goes two spacings further out: x = 120,
        // 150, 180.
        EXPECT_FLOAT_EQ(out->edge_routes[k][1].x - 90.0f, 2.0f * 15.0f * static_cast<float>(k + 1));
    }
}

TEST(LibavoidFixedPositionRouter, PortsPlaceTheEnds) {
    Fixture f;
    f.node("a", 0, 0, 120, 40);
    f.node("b", 0, 200, 120, 40);
    f.node("c", 300, 0, 60, 100);
    // The axis picks the coordinate the offset fixes: x for top_bottom, y for left_right. The
    // nodes start at 0 on that axis, so 30 shows up as x = 30.
    f.edge("a", "b").source_port = EdgePort{diagram::PortAxis::top_bottom, 30.0f};
    f.edge("a", "c").source_port = EdgePort{diagram::PortAxis::left_right, 10.0f};
    LayoutEdge& loop = f.edge("c", "c");
    loop.source_port = EdgePort{diagram::PortAxis::left_right, 30.0f};
    loop.target_port = EdgePort{diagram::PortAxis::left_right, 70.0f};
    const auto out = LibavoidFixedPositionRouter(20.0f).route(f.input, f.positions);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(touches_its_nodes(*out, 0, "a", "b"));
    EXPECT_FLOAT_EQ(out->edge_routes[0].front().x, 30.0f);
    EXPECT_TRUE(touches_its_nodes(*out, 1, "a", "c"));
    EXPECT_FLOAT_EQ(out->edge_routes[1].front().y, 10.0f);
    EXPECT_TRUE(touches_its_nodes(*out, 2, "c", "c"));
    EXPECT_FLOAT_EQ(out->edge_routes[2].front().y, 30.0f);
    EXPECT_FLOAT_EQ(out->edge_routes[2].back().y, 70.0f);
    for (const auto& route : out->edge_routes) EXPECT_TRUE(orthogonal_without_stubs(route));
}

// ext/avoid refuses these; the router declines instead of throwing.
TEST(LibavoidFixedPositionRouter, RefusedSceneDeclines) {
    Fixture large;
    // Boxes of 5 at steps of 10 do not overlap and their coordinates are finite, so only the
    // scene's size sets it apart.
    for (int k = 0; k < 2100; ++k) large.node("n" + std::to_string(k), k * 10.0f, k * 10.0f, 5.0f, 5.0f);
    large.edge("n0", "n1");
    Fixture broken;
    broken.node("a", 0, 0);
    // b has an entry in positions, so its edge is not skipped as one with an unplaced end would
    // be.
    broken.node("b", std::numeric_limits<float>::quiet_NaN(), 0);
    broken.edge("a", "b");
    const LibavoidFixedPositionRouter router(20.0f);
    EXPECT_FALSE(router.route(large.input, large.positions).has_value());
    EXPECT_FALSE(router.route(broken.input, broken.positions).has_value());
}

}  // namespace
