#include "diagram/render/flowchart_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    RenderArgs args(int base_layer = 0) { return RenderArgs{rec.context, layout, {}, base_layer, {}, nullptr, nullptr}; }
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

}  // namespace
