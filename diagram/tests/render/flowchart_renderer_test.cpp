#include "diagram/render/flowchart_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/fake_layers.hpp"
#include "../support/recorded_drawing.hpp"

namespace {

using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::layout::LayoutResult;
using diagram::render::FlowchartRenderConfig;
using diagram::render::RenderArgs;
using diagram::render::RenderCache;

// The layers of every recorded command drawn in the colour.
std::vector<int> layers_in(const diagram_test::Recording& rec, const glm::vec4& color) {
    std::vector<int> out;
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::visit(
            [&](const auto& cmd) {
                if constexpr (requires { cmd.color; cmd.z; }) {
                    if (cmd.color == color) out.push_back(cmd.z);
                } else if constexpr (requires { cmd.tint; cmd.z; }) {
                    if (cmd.tint == color) out.push_back(cmd.z);
                }
            },
            c);
    }
    return out;
}

int lowest(const std::vector<int>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

DiagramNode node(std::uint32_t id, std::string name, glm::vec4 fill) {
    DiagramNode n;
    n.id = id;
    n.name = std::move(name);
    n.shape = model::NodeShape::Rect;
    n.fill = fill;
    return n;
}

struct Scene {
    DiagramGraph graph;
    LayoutResult layout;
    FlowchartRenderConfig config;
    RenderCache cache;
    diagram_test::Recording rec;

    void add_node(std::uint32_t id, std::string name, glm::vec4 fill, diagram::layout::NodeBox box) {
        graph.nodes.push_back(node(id, std::move(name), fill));
        graph.node_index[id] = graph.nodes.size() - 1;
        graph.node_name_index[graph.nodes.back().name] = id;
        layout.nodes[id] = box;
    }
    void add_edge(std::uint32_t id, std::uint32_t from, std::uint32_t to, std::vector<glm::vec2> route) {
        DiagramEdge e;
        e.id = id;
        e.from = from;
        e.to = to;
        graph.edges.push_back(e);
        graph.edge_index[id] = graph.edges.size() - 1;
        if (!route.empty()) layout.edge_routes[id] = std::move(route);
    }
    RenderArgs args(int base_layer = 0) {
        return RenderArgs{rec.context, layout, {}, base_layer, {}, nullptr, nullptr};
    }
    void render(int base_layer = 0) {
        diagram::render::render_flowchart(args(base_layer), graph, config, cache, nullptr, nullptr);
    }
};

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

TEST(RenderFlowchart, NodesStackByOrderValueThenGraphOrderOnBandsOf32) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 5});
    s.add_node(2, "b", kGreen, {100, 0, 40, 20, -3});
    s.add_node(3, "c", kBlue, {200, 0, 40, 20, 5});
    s.render(100);
    // Order: b (-3), a (5, first in the graph), c (5).
    EXPECT_EQ(lowest(layers_in(s.rec, kGreen)), 100 + 7);
    EXPECT_EQ(lowest(layers_in(s.rec, kRed)), 100 + 32 + 7);
    EXPECT_EQ(lowest(layers_in(s.rec, kBlue)), 100 + 64 + 7);
}

TEST(RenderFlowchart, CulledAndGroupNodesStillTakeTheirLayerSlot) {
    Scene s;
    s.add_node(1, "hidden", kRed, {-500, -500, 10, 10, 0});
    s.add_node(2, "grp", kGreen, {0, 0, 40, 20, 1});
    s.add_node(3, "shown", kBlue, {10, 10, 40, 20, 2});
    diagram::DiagramSubgraph group;
    group.id = 7;
    group.name = "grp";
    s.graph.subgraphs.push_back(group);
    s.graph.subgraph_name_index["grp"] = 7;
    RenderArgs args = s.args();
    args.visible_area = {0, 0, 300, 300, true};
    diagram::render::render_flowchart(args, s.graph, s.config, s.cache, nullptr, nullptr);
    EXPECT_TRUE(layers_in(s.rec, kRed).empty());
    EXPECT_TRUE(layers_in(s.rec, kGreen).empty());
    EXPECT_EQ(lowest(layers_in(s.rec, kBlue)), 64 + 7);
}

TEST(RenderFlowchart, ChangedOrderValuesRestackAStoredOrder) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 1});
    s.add_node(2, "b", kGreen, {100, 0, 40, 20, 2});
    s.render();
    EXPECT_EQ(lowest(layers_in(s.rec, kRed)), 7);
    s.rec.clear();
    s.layout.nodes[1].extra = 3;  // raised above b, same node count
    s.render();
    EXPECT_EQ(lowest(layers_in(s.rec, kGreen)), 7);
    EXPECT_EQ(lowest(layers_in(s.rec, kRed)), 32 + 7);
}

TEST(RenderFlowchart, EdgesNeedARouteOfTwoPoints) {
    Scene s;
    s.config.edge_color = {0.5f, 0.25f, 0.125f, 1};
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {0, 100, 40, 20, 0});
    s.add_edge(10, 1, 2, {{20, 20}});
    s.graph.edges.back().label = "one point";
    s.add_edge(11, 1, 2, {});
    s.render();
    EXPECT_TRUE(layers_in(s.rec, s.config.edge_color).empty());
    for (const auto* t : s.rec.all<ui2::TextInRectCmd>()) EXPECT_NE(t->text, "one point");

    s.rec.clear();
    s.layout.edge_routes[11] = {{20, 20}, {20, 100}};
    s.render();
    EXPECT_FALSE(layers_in(s.rec, s.config.edge_color).empty());
}

TEST(RenderFlowchart, OpacitiesNeedATarget) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {100, 0, 40, 20, 0});
    s.graph.opacity_by_name = {{"a", 0.5f}};
    s.render();  // the recorder offers no layers
    EXPECT_FALSE(layers_in(s.rec, kRed).empty());

    Scene t;
    t.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    t.add_node(2, "b", kGreen, {100, 0, 40, 20, 0});
    t.graph.opacity_by_name = {{"b", 0.5f}};
    diagram_test::FakeLayers layers;
    diagram::render::render_flowchart(t.args(), t.graph, t.config, t.cache, nullptr, &layers);
    ASSERT_EQ(layers.calls.size(), 1u);
    EXPECT_EQ(layers.calls[0].layer, 32 + 7);
    EXPECT_EQ(layers.calls[0].opacity, 0.5f);
    EXPECT_EQ(layers.calls[0].parent, &t.rec.context);
    EXPECT_FALSE(layers_in(layers.recording(0), kGreen).empty());
    EXPECT_TRUE(layers_in(t.rec, kGreen).empty());
    EXPECT_FALSE(layers_in(t.rec, kRed).empty());
}

TEST(RenderFlowchart, AJoinSpecificationHidesTheLoopExitLabel) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    auto& info = s.graph.nodes.back().ensure_activity_info();
    info.join_spec = "and";
    info.loop_exit_label = "done";
    s.render();
    std::vector<std::string> drawn;
    for (const auto* t : s.rec.all<ui2::TextInRectCmd>()) drawn.push_back(t->text);
    for (const auto* t : s.rec.all<ui2::TextBlockCmd>()) drawn.insert(drawn.end(), t->lines.begin(), t->lines.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "{and}"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "done"), drawn.end());
}

TEST(RenderFlowchart, LabelPlacementRunsOnlyWhenEnabledAndOnlyOnChange) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {0, 200, 40, 20, 0});
    s.add_edge(10, 1, 2, {{20, 20}, {20, 200}});
    s.graph.edges.back().label = "go";
    s.render();
    EXPECT_FALSE(s.cache.placement_valid);
    EXPECT_TRUE(s.cache.label_candidates.empty());

    s.config.label_placement.enabled = 1;
    s.render();
    ASSERT_TRUE(s.cache.placement_valid);
    ASSERT_EQ(s.cache.placed_labels.count(10), 1u);
    const std::uint64_t hash = s.cache.placement_hash;
    s.cache.placed_labels[10] = {1000, 1000, 1, 1};  // a rerun would overwrite this
    s.render();
    EXPECT_EQ(s.cache.placement_hash, hash);
    EXPECT_EQ(s.cache.placed_labels[10], glm::vec4(1000, 1000, 1, 1));
}

TEST(RenderFlowchart, AnAnimatedDashAsksForAnotherFrame) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {0, 200, 40, 20, 0});
    s.add_edge(10, 1, 2, {{20, 20}, {20, 200}});
    s.render();
    EXPECT_FALSE(s.cache.animating);
    DiagramEdge& e = s.graph.edges.back();
    e.animation = 2.0;
    e.dash_offset = 10.0;
    e.style.stroke_dasharray = std::vector<float>{9.0f, 5.0f};
    s.render();
    EXPECT_TRUE(s.cache.animating);
}

TEST(RenderFlowchart, DecorationsOfAnEmptyLayoutSitAroundTheOrigin) {
    Scene s;
    s.graph.header = "Top";
    s.render();
    bool drawn = false;
    for (const auto* t : s.rec.all<ui2::TextBlockCmd>()) {
        for (const auto& line : t->lines) drawn |= line == "Top";
    }
    for (const auto* t : s.rec.all<ui2::TextInRectCmd>()) drawn |= t->text == "Top";
    EXPECT_TRUE(drawn);
}

TEST(RenderFlowchart, ALoopBackEdgeGetsAMiddleMarkerOnlyWhenItBends) {
    const auto markers = [](std::vector<glm::vec2> route) {
        Scene s;
        s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
        s.add_node(2, "b", kGreen, {0, 200, 40, 20, 0});
        s.add_edge(10, 1, 2, std::move(route));
        s.graph.edges.back().ensure_activity_info().branch = diagram::EdgeBranch::BackEdge;
        s.render();
        std::size_t count = 0;
        for (const auto* t : s.rec.all<ui2::FillTriangleCmd>()) count += t->z == 4;
        for (const auto* p : s.rec.all<ui2::FillPolygonCmd>()) count += p->z == 4;
        return count;
    };
    const std::size_t straight = markers({{20, 20}, {20, 100}, {20, 200}});
    const std::size_t bent = markers({{20, 20}, {100, 100}, {20, 200}});
    EXPECT_GE(straight, 1u);  // the end marker
    EXPECT_EQ(bent, straight + 1);
}

TEST(RenderFlowchart, CachedEdgeBoundsFollowMovedRoutesAndReplacedEdges) {
    Scene s;
    s.config.edge_color = {0.5f, 0.25f, 0.125f, 1};
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {0, 100, 40, 20, 0});
    s.add_edge(10, 1, 2, {{20, 20}, {60, 60}, {20, 100}});
    diagram::render::ViewRenderState view;
    const auto drawn = [&] {
        s.rec.clear();
        RenderArgs args = s.args();
        args.visible_area = {0, 0, 200, 200, true};
        args.view_state = &view;
        diagram::render::render_flowchart(args, s.graph, s.config, s.cache, nullptr, nullptr);
        return !layers_in(s.rec, s.config.edge_color).empty();
    };
    EXPECT_TRUE(drawn());
    s.layout.edge_routes[10] = {{1020, 1020}, {1060, 1060}, {1020, 1100}};  // dragged away in place
    EXPECT_FALSE(drawn());
    // Another edge now stands at index 0.
    s.graph.edges.clear();
    s.graph.edge_index.clear();
    s.add_edge(11, 1, 2, {{20, 20}, {80, 60}, {20, 100}});
    EXPECT_TRUE(drawn());
}

}  // namespace
