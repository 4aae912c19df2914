/*
 * Drives GraphvizEngine::route and probe_route_only through an InjectingRunner, which can inject a
 * fault and records the texts and programs handed to it. The fixture keeps shared handles to those
 * records, so a test can check both the returned layout and what was sent to Graphviz, including
 * that nothing was sent. The cases run from a successful route, through box arrangements the
 * engine refuses and inputs with gaps in them, to injected failures that must end in an empty
 * optional.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphviz_doubles.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "tests/support/engine_fixtures.hpp"
#include "tests/support/log_text.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::InjectingRunner;
using layout::testing::node;

// Distance from p to the border of a box, whether p lies outside or inside it. Outside, dx and dy
// are the overshoots past the nearest sides: for a 100 x 40 box at (0,0), point (103,44) gives 3
// and 4, so 5. Inside, both are zero and the nearest side counts: (10,20) gives min(10, 90, 20,
// 20) = 10. A route end deep inside a node therefore fails the check just like one that stops
// short.
float off_outline(glm::vec2 p, glm::vec2 corner, glm::vec2 size) {
    const glm::vec2 hi = corner + size;
    const float dx = std::max({corner.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({corner.y - p.y, 0.0f, p.y - hi.y});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    return std::min({p.x - corner.x, hi.x - p.x, p.y - corner.y, hi.y - p.y});
}

class GraphvizRouting : public ::testing::Test {
protected:
    // The handles are copied before the runner is moved into the engine, since it can't be reached
    // afterwards. Each call points texts and programs at the newest runner, so checks on an
    // earlier engine's records must come before the next call.
    GraphvizEngine engine_with(InjectingRunner::Fault fault) {
        auto runner = std::make_unique<InjectingRunner>(fault);
        texts = runner->texts;
        programs = runner->programs;
        return GraphvizEngine(std::move(runner));
    }
    std::shared_ptr<std::vector<std::string>> texts;
    std::shared_ptr<std::vector<GraphvizProgram>> programs;
};

TEST_F(GraphvizRouting, RoutesFarFromTheOriginEndOnTheirNodes) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("a", 100, 40), node("b", 100, 40), node("c", 80, 60), node("d", 60, 30)};
    in.edges = {edge("a", "b"), edge("a", "c"), edge("c", "d"), edge("b", "d")};
    const NodePositions positions{
        {"a", {250, -320}}, {"b", {250, -120}}, {"c", {600, -310}}, {"d", {900, 40}}};
    const ui2_test::LogCapture captured;
    const auto out = engine.route(in, positions);
    // Checked ahead of the ASSERT, so an unexpected log message is still reported when route
    // returns nothing.
    EXPECT_EQ(layout::testing::log_text(captured), "");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(programs->back(), GraphvizProgram::nop2);
    EXPECT_EQ(out->status, LayoutStatus::complete);
    EXPECT_TRUE(out->groups.empty());
    // Routing must leave the nodes where the caller put them; the tolerance covers the trip
    // through Graphviz coordinates, while sizes must match exactly.
    for (const auto& n : in.nodes) {
        const auto& box = out->nodes.at(n.id);
        EXPECT_NEAR(box.position.x, positions.at(n.id).x, 0.01f) << n.id;
        EXPECT_NEAR(box.position.y, positions.at(n.id).y, 0.01f) << n.id;
        EXPECT_EQ(box.size, n.size);
    }
    ASSERT_EQ(out->edge_routes.size(), in.edges.size());
    for (std::size_t i = 0; i < in.edges.size(); ++i) {
        const auto& route = out->edge_routes[i];
        ASSERT_GE(route.size(), 2u) << i;
        const auto size_of = [&](const std::string& id) {
            for (const auto& n : in.nodes)
                if (n.id == id) return n.size;
            return glm::vec2(0);
        };
        // Routes come back in the order of in.edges and run from source to target, so front
        // belongs to the source and back to the target.
        EXPECT_LT(off_outline(route.front(), positions.at(in.edges[i].source), size_of(in.edges[i].source)), 1.0f)
            << i;
        EXPECT_LT(off_outline(route.back(), positions.at(in.edges[i].target), size_of(in.edges[i].target)), 1.0f)
            << i;
        // Each step must be horizontal or vertical: at least one of its two components may differ
        // from zero by no more than half a unit.
        for (std::size_t k = 1; k < route.size(); ++k) {
            const glm::vec2 step = route[k] - route[k - 1];
            EXPECT_TRUE(std::fabs(step.x) <= 0.5f || std::fabs(step.y) <= 0.5f) << i;
        }
    }
}

TEST_F(GraphvizRouting, BoxCheckRefusesTouchingOrHalfAlignedBoxes) {
    // Box a is fixed at (0,0) with size 100 x 40, and only b varies. Sides on the same line are
    // accepted when the opposite sides line up too: bottoms at 40 and 40 pass, 40 and 45 do not. A
    // gap counts from 1 unit: b at x = 100.5 leaves 0.5 and is refused, 101 leaves 1 and is
    // routed.
    const struct {
        const char* name;
        glm::vec2 b_at;
        glm::vec2 b_size;
        bool routed;
    } cases[] = {
        {"same row, same top and bottom", {200, 0}, {100, 40}, true},
        {"same column, same sides", {0, 200}, {100, 40}, true},
        {"tops coincide, bottoms differ by 5", {200, 0}, {100, 45}, false},
        {"lefts coincide, rights differ", {0, 200}, {120, 40}, false},
        {"0.5 apart", {100.5f, 0}, {100, 40}, false},
        {"1 apart", {101, 0}, {100, 40}, true},
        {"overlapping", {50, 10}, {100, 40}, false},
        {"diagonal apart", {300, 300}, {50, 50}, true},
    };
    for (const auto& c : cases) {
        // A fresh engine per case also brings a fresh text record, so the emptiness check below
        // speaks for this case alone.
        auto engine = engine_with(InjectingRunner::Fault::none);
        LayoutInput in;
        in.nodes = {node("a", 100, 40), node("b", c.b_size.x, c.b_size.y)};
        in.edges = {edge("a", "b")};
        const auto out = engine.route(in, {{"a", {0, 0}}, {"b", c.b_at}});
        EXPECT_EQ(out.has_value(), c.routed) << c.name;
        if (!c.routed) {
            EXPECT_TRUE(texts->empty()) << c.name;  // never reaches Graphviz
        }
    }
}

TEST_F(GraphvizRouting, UnpositionedNodesAndEdgelessInputs) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("a", 40, 20), node("b", 40, 20), node("free", 40, 20)};
    // Having no edges is not a failure: route still returns a value, with nothing in it, and the
    // runner is not called.
    EXPECT_TRUE(engine.route(in, {})->nodes.empty());  // no edges
    EXPECT_TRUE(engine.route(LayoutInput{}, {})->edge_routes.empty());
    EXPECT_TRUE(texts->empty());

    in.edges = {edge("a", "b"), edge("a", "free"), edge("b", "ghost")};
    // The gaps differ in kind: "free" is a node without a position, while "ghost" and "nobody"
    // have positions but no node. Edges touching the first two keep their slot with an empty
    // route, so route indices still match edge indices.
    const auto out = engine.route(in, {{"a", {0, 0}}, {"b", {0, 100}}, {"ghost", {500, 500}}, {"nobody", {1, 1}}});
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(texts->back().find("free"), std::string::npos);
    EXPECT_EQ(texts->back().find("ghost"), std::string::npos);
    EXPECT_FALSE(out->nodes.count("free"));
    ASSERT_EQ(out->edge_routes.size(), 3u);
    EXPECT_GE(out->edge_routes[0].size(), 2u);
    EXPECT_TRUE(out->edge_routes[1].empty());
    EXPECT_TRUE(out->edge_routes[2].empty());
}

TEST_F(GraphvizRouting, UnsafeIdsAreRoutedEncodedAndComeBack) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    // A tab and a lone 0xFF byte, which is not valid UTF-8, stand in the ids. The tab is sent as
    // %09, and the result must be keyed by the original ids again.
    in.nodes = {node("tab\there", 40, 20), node("b\xFF", 40, 20)};
    in.edges = {edge("tab\there", "b\xFF")};
    const auto out = engine.route(in, {{"tab\there", {1000, 1000}}, {"b\xFF", {1000, 1200}}});
    ASSERT_TRUE(out.has_value());
    EXPECT_NE(texts->back().find("tab%09here"), std::string::npos);
    EXPECT_NEAR(out->nodes.at("tab\there").position.y, 1000, 0.01f);
    EXPECT_NEAR(out->nodes.at("b\xFF").position.y, 1200, 0.01f);
    EXPECT_GE(out->edge_routes[0].size(), 2u);
}

TEST_F(GraphvizRouting, FailuresGiveNoResult) {
    for (const auto fault : {InjectingRunner::Fault::status_zero, InjectingRunner::Fault::empty_body,
                             InjectingRunner::Fault::broken_json, InjectingRunner::Fault::diagonal_route}) {
        auto engine = engine_with(fault);
        LayoutInput in;
        in.nodes = {node("a", 36, 18), node("b", 36, 18)};
        in.edges = {edge("a", "b")};
        // The boxes lie 94 apart in x and 152 in y, so the box check has no reason to refuse them
        // and the empty result comes from the injected fault.
        EXPECT_FALSE(engine.route(in, {{"a", {0, 0}}, {"b", {130, 170}}}).has_value());
    }
}

TEST_F(GraphvizRouting, ProbeRoutesTwoNodesOrSaysWhy) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    const ui2_test::LogCapture captured;
    EXPECT_TRUE(engine.probe_route_only());
    EXPECT_EQ(layout::testing::log_text(captured), "");
    // Must run before engine_with is called again, which would point texts at the broken runner.
    // In Graphviz, pos is a node's centre and y grows upwards, hence the negative y.
    EXPECT_NE(texts->back().find("\"b\" [pos=\"20,-110\""), std::string::npos) << texts->back();

    auto broken = engine_with(InjectingRunner::Fault::status_zero);
    const ui2_test::LogCapture captured_again;
    EXPECT_FALSE(broken.probe_route_only());
    EXPECT_EQ(layout::testing::log_text(captured_again),
              "[graphviz] neato route-only unavailable - drag routing uses the in-house router\n");
}

}  // namespace
