/*
 * These tests run GraphvizEngine from input to finished output, mostly with real Graphviz behind
 * an InjectingRunner. The runner's recorded texts show how many runs a layout took and what each
 * was given. The output is then checked for status, node boxes, group frames, and one route slot
 * per input edge. A group that no outside edge reaches into is laid out in a run of its own and
 * placed as a single box, while other groups stay clusters in the surrounding run. Locked nodes
 * are kept out of Graphviz and put back at their given positions.
 */
#include "layout/engines/graphviz_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphviz_doubles.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::InjectingRunner;
using layout::testing::moved_to;
using layout::testing::node;

LayoutEdge group_edge(std::string source, std::string target, bool source_group, bool target_group) {
    LayoutEdge e = edge(std::move(source), std::move(target));
    e.source_is_group = source_group;
    e.target_is_group = target_group;
    return e;
}

// The 0.01 of slack on each side absorbs float rounding, so a box that touches the frame still
// counts as inside.
bool inside(const NodeBox& box, const GroupBox& frame) {
    return box.position.x >= frame.position.x - 0.01f && box.position.y >= frame.position.y - 0.01f &&
           box.position.x + box.size.x <= frame.position.x + frame.size.x + 0.01f &&
           box.position.y + box.size.y <= frame.position.y + frame.size.y + 0.01f;
}

// Distance from a point to the outline of a box.
float off_outline(glm::vec2 p, const NodeBox& box) {
    const glm::vec2 lo = box.position;
    const glm::vec2 hi = box.position + box.size;
    // This is 0 when the point lies between the left and right sides, and otherwise the distance
    // to the nearer one.
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    // Outside the box the nearest outline point is on a side or a corner: a gap of 3 across and 4
    // down gives 5.
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    // Inside the box or on its edge, the nearest side decides, so a point deep inside does not
    // pass as being on the outline.
    return std::min({p.x - lo.x, hi.x - p.x, p.y - lo.y, hi.y - p.y});
}

class GraphvizEngineTest : public ::testing::Test {
protected:
    GraphvizEngine engine_with(InjectingRunner::Fault fault) {
        auto runner = std::make_unique<InjectingRunner>(fault);
        // The list must be taken before the runner is moved into the engine, after which the test
        // has no handle on it. A second call points texts at the new runner's list.
        texts = runner->texts;
        return GraphvizEngine(std::move(runner));
    }
    std::shared_ptr<std::vector<std::string>> texts;
};

TEST_F(GraphvizEngineTest, Identity) {
    GraphvizEngine engine;
    EXPECT_EQ(engine.name(), "graphviz");
    EXPECT_EQ(engine.engine_class(), EngineClass::outside_program);
    EXPECT_EQ(engine.layout_flags(), (EngineFlags{0, 0}));
    EXPECT_TRUE(engine.runner_available());
    EXPECT_FALSE(static_cast<const IFixedPositionRouter&>(engine).route_only_available());
    // A null runner is accepted, and the engine still reports one as available.
    EXPECT_TRUE(GraphvizEngine(nullptr).runner_available());
}

TEST_F(GraphvizEngineTest, NoNodesGivesAnEmptyCompleteOutputWithoutARun) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    // The edge and the group name nodes that do not exist, and they must leave nothing behind in
    // the output.
    in.edges = {edge("a", "b")};
    in.groups = {group("g", {"a"})};
    const auto out = engine.layout(in, {});
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_TRUE(out.nodes.empty() && out.edge_routes.empty() && out.groups.empty());
    EXPECT_EQ(out.size, glm::vec2(0, 0));
    EXPECT_TRUE(texts->empty());
}

TEST_F(GraphvizEngineTest, EveryNodeLockedPlacesThemWithoutGraphviz) {
    // With this fault any run would come back failed, so a complete status also shows that
    // Graphviz was not needed.
    auto engine = engine_with(InjectingRunner::Fault::status_zero);
    LayoutInput in;
    in.nodes = {node("a", 10, 10), node("b", 20, 10)};
    in.edges = {edge("a", "b")};
    in.groups = {group("g", {"a", "b"})};
    in.group_base_padding = 5;
    in.group_label_band = 10;
    const auto out = engine.layout(in, {{"a", moved_to({0, 0}, true)}, {"b", moved_to({100, 50}, true)}});
    EXPECT_TRUE(texts->empty());
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.nodes.at("a"), (NodeBox{{0, 0}, {10, 10}}));
    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{100, 50}, {20, 10}}));
    // The nodes span (0, 0) to (120, 60). Padding of 5 on every side and a label band of 10 on top
    // give a corner at (-5, -15) and a size of 120 + 10 by 60 + 10 + 10.
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{-5, -15}, {130, 80}, 0}));
    EXPECT_TRUE(out.edge_routes.empty());
    // The size covers the nodes alone, 120 by 60, and not the larger group frame.
    EXPECT_EQ(out.size, glm::vec2(120, 60));
}

TEST_F(GraphvizEngineTest, FailedRunsGiveAFailedOutput) {
    for (const auto fault : {InjectingRunner::Fault::status_zero, InjectingRunner::Fault::empty_body,
                             InjectingRunner::Fault::broken_json}) {
        auto engine = engine_with(fault);
        LayoutInput in;
        in.nodes = {node("a"), node("b")};
        in.edges = {edge("a", "b")};
        const auto out = engine.layout(in, {});
        EXPECT_EQ(out.status, LayoutStatus::failed);
        // A failed output carries no partial results, so a caller has to look at the status first.
        EXPECT_TRUE(out.nodes.empty() && out.edge_routes.empty() && out.groups.empty());
    }
}

TEST_F(GraphvizEngineTest, SizesGraphvizCannotTakeFailWithoutARun) {
    const float bad[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (const float value : bad) {
        auto engine = engine_with(InjectingRunner::Fault::none);
        LayoutInput in;
        in.nodes = {node("a"), node("b", value, 10)};
        EXPECT_EQ(engine.layout(in, {}).status, LayoutStatus::failed);
        // Each field is put back before the next one is spoiled, so every layout call fails on a
        // single bad value: first the node size, then the label size, then the layer spacing.
        in.nodes[1].size = {10, 10};
        in.edges = {edge("a", "b")};
        in.edges[0].label_size = {value, 5};
        EXPECT_EQ(engine.layout(in, {}).status, LayoutStatus::failed);
        in.edges[0].label_size = {0, 0};
        in.layer_spacing = value;
        EXPECT_EQ(engine.layout(in, {}).status, LayoutStatus::failed);
        // The values are rejected before any text is sent, so none of the three layouts reached
        // the runner.
        EXPECT_TRUE(texts->empty());
        // Fixed positions are covered too: with a bad coordinate, route() returns no result.
        EXPECT_FALSE(engine.route(in, {{"a", {0, 0}}, {"b", {value, 0}}}).has_value());
    }
}

TEST_F(GraphvizEngineTest, LaysOutWithRoutesIndexedLikeTheInput) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("a", 120, 60), node("b", 80, 40), node("c", 80, 40), node("locked", 30, 30)};
    // Edges 0 and 3 are parallel, and edge 1 touches the locked node, which leaves a gap in the
    // middle of the routes.
    in.edges = {edge("a", "b"), edge("a", "locked"), edge("b", "c"), edge("a", "b")};
    ::testing::internal::CaptureStderr();
    // "locked" is left out of the text and placed at its position. "c" is moved but not locked, so
    // Graphviz still lays it out and the moved position replaces the result. Graphviz reports
    // problems on stderr, hence the capture.
    const auto out = engine.layout(in, {{"locked", moved_to({-500, -500}, true)}, {"c", moved_to({900, 900})}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(out.status, LayoutStatus::complete);
    ASSERT_EQ(texts->size(), 1u);
    EXPECT_EQ(texts->front().find("locked"), std::string::npos);
    EXPECT_EQ(out.nodes.at("a").size, glm::vec2(120, 60));  // the input's size, not Graphviz's rounding
    EXPECT_EQ(out.nodes.at("locked"), (NodeBox{{-500, -500}, {30, 30}}));
    EXPECT_EQ(out.nodes.at("c").position, glm::vec2(900, 900));  // moved, not locked
    ASSERT_EQ(out.edge_routes.size(), 4u);
    // An edge that was not drawn keeps an empty slot, so route i always belongs to input edge i.
    EXPECT_TRUE(out.edge_routes[1].empty());
    for (const std::size_t i : {0u, 2u, 3u}) ASSERT_GE(out.edge_routes[i].size(), 2u) << i;
    EXPECT_LT(out.nodes.at("a").position.y, out.nodes.at("b").position.y);
    EXPECT_NE(out.edge_routes[0], out.edge_routes[3]);  // each parallel edge has its own path
    // The route runs from the source to the target, with each end within one unit of the outline
    // of its node.
    EXPECT_LT(off_outline(out.edge_routes[0].front(), out.nodes.at("a")), 1.0f);
    EXPECT_LT(off_outline(out.edge_routes[0].back(), out.nodes.at("b")), 1.0f);
    EXPECT_GT(out.size.x, 0);
    EXPECT_EQ(out.nodes.size(), 4u);
}

TEST_F(GraphvizEngineTest, GroupToGroupRankConstraintsAreDropped) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("a"), node("b"), node("c")};
    in.groups = {group("g", {"a"}), group("h", {"b"})};
    in.edges = {edge("a", "c"), edge("b", "c")};
    const auto plain = engine.layout(in, {});
    // The constraint names two groups instead of nodes, so it must change neither the text nor the
    // result.
    in.rank_constraints = {{"g", "h", layout::RankConstraintKind::before}};
    const auto constrained = engine.layout(in, {});
    EXPECT_EQ(plain.nodes, constrained.nodes);
    EXPECT_EQ(plain.edge_routes, constrained.edge_routes);
    EXPECT_EQ(plain.groups, constrained.groups);
    // Both groups have a member with an edge to "c" outside, so neither gets a run of its own. The
    // first and last texts are thus the whole graph without and with the constraint.
    EXPECT_EQ((*texts)[texts->size() - 1], (*texts)[0]);
}

TEST_F(GraphvizEngineTest, AwkwardIdsComeBackUnchanged) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    // The ids hold characters that mean something to dot, a raw line break and a byte that is not
    // valid UTF-8. "%41" already looks like a percent escape, and must come back as it is and not
    // as "A".
    const std::vector<std::string> ids = {"quo\"te", "semi;colon", "]", "a->b", "new\nline", "back\\slash",
                                          "50%",     "%41",        "\xFF", "~x", "%", "plain"};
    LayoutInput in;
    for (const auto& id : ids) in.nodes.push_back(node(id, 30, 20));
    // The chain links each id to the next, so every awkward id also has to survive as an edge end.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) in.edges.push_back(edge(ids[i], ids[i + 1]));
    in.groups = {group("grp\n\xFF", {"]", "a->b"})};
    in.edges.push_back(group_edge("plain", "grp\n\xFF", false, true));
    ::testing::internal::CaptureStderr();
    const auto out = engine.layout(in, {{"back\\slash", moved_to({7, 7}, true)}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(out.status, LayoutStatus::complete);
    for (const auto& id : ids) EXPECT_TRUE(out.nodes.count(id)) << id;
    EXPECT_EQ(out.nodes.size(), ids.size());
    EXPECT_EQ(out.nodes.at("back\\slash").position, glm::vec2(7, 7));
    EXPECT_TRUE(out.groups.count("grp\n\xFF"));
    ASSERT_EQ(out.edge_routes.size(), in.edges.size());
    // The last edge, the one to the group, is outside this range. The locked id is sixth in the
    // list, so the edges at index 4 and 5 are the ones without a route.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        const bool touches_locked = ids[i] == "back\\slash" || ids[i + 1] == "back\\slash";
        EXPECT_EQ(out.edge_routes[i].empty(), touches_locked) << i;
    }
    ASSERT_FALSE(texts->empty());
    // The line break inside an id must not reach the text as a raw one, in any run.
    for (const auto& text : *texts) EXPECT_EQ(text.find('\n' + std::string("line")), std::string::npos);
}

TEST_F(GraphvizEngineTest, SelfContainedGroupIsLaidOutOnItsOwnAndPlaced) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("a", 60, 30), node("b", 40, 20), node("c", 40, 20)};
    in.groups = {group("g", {"b", "c"})};
    in.groups[0].min_width = 300;
    in.group_base_padding = 10;
    in.group_label_band = 20;
    // The edge from "a" ends at g itself and not at a member, so g stays self-contained and gets
    // its own run.
    in.edges = {group_edge("a", "g", false, true), edge("b", "c")};
    const auto out = engine.layout(in, {});
    ASSERT_EQ(out.status, LayoutStatus::complete);
    ASSERT_EQ(texts->size(), 2u);  // the group, then the graph around it
    EXPECT_EQ((*texts)[0].find("\"a\""), std::string::npos);
    // In the outer run g is an ordinary node with the size of its finished frame: 300 / 72 =
    // 4.1666665 inches.
    EXPECT_NE((*texts)[1].find("\"g\" [width=\"4.1666665\""), std::string::npos) << (*texts)[1];  // 300 wide

    const GroupBox& frame = out.groups.at("g");
    EXPECT_EQ(frame.size.x, 300.0f);
    EXPECT_TRUE(inside(out.nodes.at("b"), frame));
    EXPECT_TRUE(inside(out.nodes.at("c"), frame));
    // The extra width is split evenly around the content.
    const float left = std::min(out.nodes.at("b").position.x, out.nodes.at("c").position.x) - frame.position.x;
    // The + 40 is the width of both nodes and gives their right sides. If the two stood in one
    // column, 260 would be left over, 130 on each side.
    const float right = frame.position.x + frame.size.x -
                        std::max(out.nodes.at("b").position.x + 40, out.nodes.at("c").position.x + 40);
    EXPECT_NEAR(left, right, 0.01f);
    EXPECT_EQ(out.nodes.size(), 3u);  // no placeholder, no anchors
    ASSERT_EQ(out.edge_routes.size(), 2u);
    EXPECT_GE(out.edge_routes[0].size(), 2u);
    ASSERT_GE(out.edge_routes[1].size(), 2u);
    // The group was laid out around its own origin, so its inner routes have to be shifted along
    // with its nodes. A route left behind would miss these outlines.
    EXPECT_LT(off_outline(out.edge_routes[1].front(), out.nodes.at("b")), 1.0f);
    EXPECT_LT(off_outline(out.edge_routes[1].back(), out.nodes.at("c")), 1.0f);
    EXPECT_LT(out.nodes.at("a").position.y, frame.position.y);
}

TEST_F(GraphvizEngineTest, EdgeFromAGroupToItsMemberLeavesByTheGroupSide) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    in.nodes = {node("x", 40, 20), node("m", 40, 20), node("n", 40, 20)};
    in.groups = {group("g", {"m", "n"})};
    in.edges = {group_edge("g", "m", true, false), edge("x", "n")};  // x -> n keeps g a cluster
    const auto out = engine.layout(in, {});
    ASSERT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.nodes.size(), 3u);  // the port is gone
    const GroupBox& frame = out.groups.at("g");
    const auto& route = out.edge_routes[0];
    ASSERT_GE(route.size(), 3u);
    EXPECT_FLOAT_EQ(route.front().y, frame.position.y + frame.size.y);  // starts on the group's bottom
    EXPECT_LT(off_outline(route.back(), out.nodes.at("m")), 1.0f);
}

TEST_F(GraphvizEngineTest, DeepNestingStopsSubLayoutsAtTheLimit) {
    auto engine = engine_with(InjectingRunner::Fault::none);
    LayoutInput in;
    const int depth = 40;
    for (int i = 0; i < depth; ++i) {
        const std::string id = "g" + std::to_string(i);
        in.nodes.push_back(node("n" + std::to_string(i), 20, 10));
        // Each group holds one node and the next group, so g0 is the outermost and g39 the
        // innermost.
        in.groups.push_back(group(id, {"n" + std::to_string(i)},
                                  i == 0 ? std::nullopt : std::optional<std::string>("g" + std::to_string(i - 1))));
    }
    in.group_base_padding = 2;
    in.group_label_band = 2;
    const auto out = engine.layout(in, {});
    ASSERT_EQ(out.status, LayoutStatus::complete);
    // There is one run for each nested level up to the limit, plus one for the graph around them
    // all. Groups deeper than that get no run of their own.
    EXPECT_EQ(texts->size(), static_cast<std::size_t>(GraphvizEngine::max_sublayout_depth + 1));
    // The innermost sub-layout keeps the rest as nested clusters.
    EXPECT_NE(texts->front().find("cluster_g39"), std::string::npos);
    EXPECT_EQ(out.nodes.size(), static_cast<std::size_t>(depth));
    for (int i = 0; i < depth; ++i) {
        const auto& frame = out.groups.at("g" + std::to_string(i));
        EXPECT_TRUE(inside(out.nodes.at("n" + std::to_string(i)), frame)) << i;
        if (i > 0) {
            const auto& outer = out.groups.at("g" + std::to_string(i - 1));
            // The frame is wrapped as a NodeBox so that inside() can compare two groups. Every
            // frame must lie within its parent's, including across the limit where sub-layouts
            // turn into clusters.
            EXPECT_TRUE(inside(NodeBox{frame.position, frame.size}, outer)) << i;
        }
    }
}

TEST_F(GraphvizEngineTest, AFailedClusterFailsTheLayout) {
    // The group's run comes first and its answer cannot be parsed. A group that succeeded would be
    // followed by a second run for the graph around it.
    auto engine = engine_with(InjectingRunner::Fault::broken_json);
    LayoutInput in;
    in.nodes = {node("a"), node("b")};
    in.groups = {group("g", {"a"})};
    const auto out = engine.layout(in, {});
    EXPECT_EQ(out.status, LayoutStatus::failed);
    EXPECT_EQ(texts->size(), 1u);  // stopped after the group's run
}

}  // namespace
