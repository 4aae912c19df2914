/*
 * Draws small hand-built graphs through render_flowchart into a recording and checks which colours
 * reach which layers. A Scene holds the graph, its layout, the config, the render cache and the
 * recording, so a second render on the same Scene works with what the first one left in the cache.
 * The later tests use a 4 by 4 grid and compare two ways of culling: a walk over every item, made
 * with a null view state, and a view state whose index is built on its second draw. Both must give
 * the same dump of commands and points. After layout values are edited in place, those tests call
 * forget_layout_geometry before drawing with a view state again.
 */
#include "diagram/render/flowchart_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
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
                // Some command kinds hold their colour in color and others in tint. A kind that
                // has neither, or has no z, matches no branch and is passed over at compile time.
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

// An empty list gives -1 instead of dereferencing end(), so a colour that was not drawn shows up
// as a failed layer comparison, as the layers expected here are all positive.
int lowest(const std::vector<int>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

DiagramNode node(std::uint32_t id, std::string name, glm::vec4 fill) {
    DiagramNode n;
    n.id = id;
    n.name = std::move(name);
    n.shape = model::NodeShape::Rect;
    n.fill = fill;
    return n;
}

// The cache lives as long as the Scene, and the recording grows with each render until rec.clear()
// is called. A test that renders twice must clear in between, or it will also see the commands of
// the first draw.
struct Scene {
    DiagramGraph graph;
    LayoutResult layout;
    FlowchartRenderConfig config;
    RenderCache cache;
    diagram_test::Recording rec;

    // Keeps the graph's lookup tables in step with its node list: id to position, and name to id.
    // The fifth number of the box is the node's z_order, which decides stacking before graph order
    // does.
    void add_node(std::uint32_t id, std::string name, glm::vec4 fill, diagram::layout::NodeBox box) {
        graph.nodes.push_back(node(id, std::move(name), fill));
        graph.node_index[id] = graph.nodes.size() - 1;
        // The name is read back from the stored node because the parameter has already been moved
        // from.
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
        // An empty route leaves no entry at all, which lets a test tell an edge without a route
        // from one whose route is too short.
        if (!route.empty()) layout.edge_routes[id] = std::move(route);
    }
    RenderArgs args(int base_layer = 0) {
        return RenderArgs{rec.context, layout, {}, base_layer, {}, nullptr, nullptr};
    }
    void render(int base_layer = 0) {
        diagram::render::render_flowchart(args(base_layer), graph, config, cache, nullptr, nullptr);
    }
};

// Each node gets its own fill, so the colour of a recorded command tells which node it belongs to.
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// A node's layer is the base plus 32 times its rank, and its fill lies 7 above the start of that
// band. With base 100, b has rank 0 and lands on 107, a has rank 1 and lands on 139, and c has
// rank 2 and lands on 171. Nodes a and c share order value 5, so graph order breaks the tie.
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

// Ranks are given out before nodes are dropped, so a node keeps its layer while others scroll in
// and out of view. Here the culled node takes rank 0 and the group takes rank 1, which leaves rank
// 2 for the visible node: 64 + 7 = 71.
TEST(RenderFlowchart, CulledAndGroupNodesStillTakeTheirLayerSlot) {
    Scene s;
    s.add_node(1, "hidden", kRed, {-500, -500, 10, 10, 0});
    s.add_node(2, "grp", kGreen, {0, 0, 40, 20, 1});
    s.add_node(3, "shown", kBlue, {10, 10, 40, 20, 2});
    diagram::DiagramSubgraph group;
    group.id = 7;
    group.name = "grp";
    s.graph.subgraphs.push_back(group);
    // The node and the subgraph share the name "grp", and that makes the node stand for a group,
    // so its fill is not drawn.
    s.graph.subgraph_name_index["grp"] = 7;
    RenderArgs args = s.args();
    // The last field switches culling on. The red node covers -500 to -490 on both axes and so
    // lies outside this 300 by 300 area.
    args.visible_area = {0, 0, 300, 300, true};
    diagram::render::render_flowchart(args, s.graph, s.config, s.cache, nullptr, nullptr);
    EXPECT_TRUE(layers_in(s.rec, kRed).empty());
    EXPECT_TRUE(layers_in(s.rec, kGreen).empty());
    EXPECT_EQ(lowest(layers_in(s.rec, kBlue)), 64 + 7);
}

// The first draw leaves a stacking order in the cache. Raising a's value from 1 to 3 must replace
// that order even though the node count is the same, so comparing counts alone would not be
// enough.
TEST(RenderFlowchart, ChangedOrderValuesRestackAStoredOrder) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 1});
    s.add_node(2, "b", kGreen, {100, 0, 40, 20, 2});
    s.render();
    EXPECT_EQ(lowest(layers_in(s.rec, kRed)), 7);
    // Without this the red commands on layer 7 from the first draw would still be the lowest
    // found.
    s.rec.clear();
    s.layout.nodes[1].z_order = 3;  // raised above b, same node count
    s.render();
    EXPECT_EQ(lowest(layers_in(s.rec, kGreen)), 7);
    EXPECT_EQ(lowest(layers_in(s.rec, kRed)), 32 + 7);
}

// Covers both ways of lacking a usable route: edge 10 has a single point and edge 11 has no route
// entry. Neither may draw a line, and the label of edge 10 must stay away too.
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
    // Edge 10 still has one point, so line colour found after this draw comes from edge 11.
    s.layout.edge_routes[11] = {{20, 20}, {20, 100}};
    s.render();
    EXPECT_FALSE(layers_in(s.rec, s.config.edge_color).empty());
}

// Fading a node needs a layer target to draw it into. Without one the node is drawn directly
// rather than dropped. With one, the faded node goes to a layer of its own and the others stay in
// the main recording.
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
    // Both nodes have order value 0, so b is second by graph order. Its layer is requested at the
    // place its fill would have had, which keeps the stacking unchanged.
    EXPECT_EQ(layers.calls[0].layer, 32 + 7);
    EXPECT_EQ(layers.calls[0].opacity, 0.5f);
    EXPECT_EQ(layers.calls[0].parent, &t.rec.context);
    // The node must appear in the layer's recording and be absent from the main one, or it would
    // be painted twice and look more opaque than asked.
    EXPECT_FALSE(layers_in(layers.recording(0), kGreen).empty());
    EXPECT_TRUE(layers_in(t.rec, kGreen).empty());
    EXPECT_FALSE(layers_in(t.rec, kRed).empty());
}

// When a node has both a join specification and a loop exit label, the join specification wins and
// is written in braces.
TEST(RenderFlowchart, AJoinSpecificationHidesTheLoopExitLabel) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    auto& info = s.graph.nodes.back().ensure_activity_info();
    info.join_spec = "and";
    info.loop_exit_label = "done";
    s.render();
    // Text can be recorded as either of two command kinds, so both are gathered and the test does
    // not depend on which one the renderer picks.
    std::vector<std::string> drawn;
    for (const auto* t : s.rec.all<ui2::TextInRectCmd>()) drawn.push_back(t->text);
    for (const auto* t : s.rec.all<ui2::TextBlockCmd>()) drawn.insert(drawn.end(), t->lines.begin(), t->lines.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "{and}"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "done"), drawn.end());
}

// With placement off, the cache stays untouched by it. With placement on, the first draw stores a
// box for edge 10 and a hash, and a draw with unchanged input must reuse both.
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

// The first draw has no animation and must not ask for a repaint, which shows that the flag set by
// the second draw comes from the animated dash.
TEST(RenderFlowchart, AnAnimatedDashAsksForAnotherFrame) {
    Scene s;
    s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
    s.add_node(2, "b", kGreen, {0, 200, 40, 20, 0});
    s.add_edge(10, 1, 2, {{20, 20}, {20, 200}});
    s.render();
    EXPECT_FALSE(s.cache.repaint_wanted);
    DiagramEdge& e = s.graph.edges.back();
    e.animation = 2.0;
    e.dash_offset = 10.0;
    e.style.stroke_dasharray = std::vector<float>{9.0f, 5.0f};
    s.render();
    EXPECT_TRUE(s.cache.repaint_wanted);
}

// With no nodes there are no boxes to place the header against, and its text must still be drawn.
// Either text command kind counts.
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

// Both routes have three points. In the first they lie on one vertical line, in the second the
// middle point is 80 to the side. Counting the straight route first gives the number of end marker
// shapes, so the bent route is expected to add exactly one to it.
TEST(RenderFlowchart, ALoopBackEdgeGetsAMiddleMarkerOnlyWhenItBends) {
    const auto markers = [](std::vector<glm::vec2> route) {
        Scene s;
        s.add_node(1, "a", kRed, {0, 0, 40, 20, 0});
        s.add_node(2, "b", kGreen, {0, 200, 40, 20, 0});
        s.add_edge(10, 1, 2, std::move(route));
        s.graph.edges.back().ensure_activity_info().branch = diagram::EdgeBranch::BackEdge;
        s.render();
        std::size_t count = 0;
        // Markers are filled triangles or polygons on layer 4 with base layer 0. The comparison
        // adds 0 or 1 to the count.
        for (const auto* t : s.rec.all<ui2::FillTriangleCmd>()) count += t->z == 4;
        for (const auto* p : s.rec.all<ui2::FillPolygonCmd>()) count += p->z == 4;
        return count;
    };
    const std::size_t straight = markers({{20, 20}, {20, 100}, {20, 200}});
    const std::size_t bent = markers({{20, 20}, {100, 100}, {20, 200}});
    EXPECT_GE(straight, 1u);  // the end marker
    EXPECT_EQ(bent, straight + 1);
}

// One view state is kept over three draws, and forget_layout_geometry is not called between them.
// Stored edge bounds must therefore notice by themselves that a route has moved or that an index
// now belongs to another edge.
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
    // The route keeps its three points, so a check on the point count would miss the move. Bounds
    // kept from the first draw would still overlap the area and the edge would be drawn.
    s.layout.edge_routes[10] = {{1020, 1020}, {1060, 1060}, {1020, 1100}};  // dragged away in place
    EXPECT_FALSE(drawn());
    // Another edge now stands at index 0.
    s.graph.edges.clear();
    s.graph.edge_index.clear();
    // The edge count is 1 as before. If the far away bounds of edge 10 were reused for index 0,
    // this edge would be culled by mistake.
    s.add_edge(11, 1, 2, {{20, 20}, {80, 60}, {20, 100}});
    EXPECT_TRUE(drawn());
}

// Every recorded command as its kind and layer, then every point the
// recorded geometry reaches.
std::vector<std::string> dump(const diagram_test::Recording& rec) {
    // Commands stay in recorded order, so two equal dumps also mean the same drawing order.
    // Colours and texts are not written here; nodes_drawn and edges_drawn look at colours
    // separately.
    std::vector<std::string> out;
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::string line = "kind " + std::to_string(c.index());
        std::visit(
            [&](const auto& cmd) {
                if constexpr (requires { cmd.z; }) line += " z " + std::to_string(cmd.z);
            },
            c);
        out.push_back(std::move(line));
    }
    for (const glm::vec2 p : rec.points()) out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    return out;
}

// Gives each id its own red value. The green value of 0.3 keeps every fill apart from the edge
// colour, whose green is 0.25.
glm::vec4 fill_of(std::uint32_t id) { return {0.01f * static_cast<float>(id), 0.3f, 0.6f, 1.0f}; }

// Four rows of four nodes 100 apart, each joined to its right and lower
// neighbours, and one edge from the first node to the fourth that runs
// below the grid.
struct CulledScene : Scene {
    static constexpr std::uint32_t kLong = 99;

    // Node n0 has id 1, so names and positions run one behind the ids: n5 is graph.nodes[5] and
    // has id 6.
    CulledScene() {
        config.edge_color = {0.5f, 0.25f, 0.125f, 1};
        for (std::uint32_t i = 0; i < 16; ++i) {
            const float x = static_cast<float>(i % 4) * 100.0f;
            const float y = static_cast<float>(i / 4) * 100.0f;
            // Order values that differ from the graph order.
            add_node(i + 1, "n" + std::to_string(i), fill_of(i + 1), {x, y, 40, 20, static_cast<int>(i % 3)});
        }
        // Ids are handed out as the loop goes, right neighbour before lower one, and the last
        // column has no right neighbour. Node n5 therefore gets 109 to n6 and 110 to n9, and the
        // drag test relies on that 110.
        std::uint32_t id = 100;
        for (std::uint32_t i = 0; i < 16; ++i) {
            const diagram::layout::NodeBox& a = layout.nodes[i + 1];
            const auto join = [&](std::uint32_t j) {
                const diagram::layout::NodeBox& b = layout.nodes[j + 1];
                add_edge(id++, i + 1, j + 1,
                         {{a.x + 20, a.y + 10}, {b.x + 20, a.y + 10}, {b.x + 20, b.y + 10}});
            };
            if (i % 4 < 3) join(i + 1);
            if (i + 4 < 16) join(i + 4);
        }
        add_edge(kLong, 1, 4, {{20, 20}, {20, 450}, {320, 450}, {320, 20}});
    }

    // Names come back in graph order whatever the stacking, so expected lists can be written from
    // n0 upwards.
    std::vector<std::string> nodes_drawn() const {
        std::vector<std::string> out;
        for (const DiagramNode& n : graph.nodes) {
            if (!layers_in(rec, fill_of(n.id)).empty()) out.push_back(n.name);
        }
        return out;
    }
    bool edges_drawn() const { return !layers_in(rec, config.edge_color).empty(); }

    // view: null for a draw that walks every node and edge.
    std::vector<std::string> draw(const diagram::render::RenderViewport& viewport,
                                  const diagram::render::VisibleArea& area, diagram::render::ViewRenderState* view) {
        // The recording is cleared but the cache is kept, so each dump covers one draw while
        // stored state carries over.
        rec.clear();
        RenderArgs a = args();
        a.viewport = viewport;
        a.visible_area = area;
        a.view_state = view;
        diagram::render::render_flowchart(a, graph, config, cache, nullptr, nullptr);
        return dump(rec);
    }
    // A fresh view's first draw walks every item and its second builds the
    // index; the second draw is returned.
    std::vector<std::string> draw_indexed(const diagram::render::RenderViewport& viewport,
                                          const diagram::render::VisibleArea& area,
                                          diagram::render::ViewRenderState& view) {
        draw(viewport, area, &view);
        std::vector<std::string> out = draw(viewport, area, &view);
        EXPECT_TRUE(view.scene_index.built);
        return out;
    }
};

diagram::render::RenderViewport viewport_at(float zoom, glm::vec2 offset) {
    diagram::render::RenderViewport v;
    v.zoom = zoom;
    v.offset = offset;
    return v;
}

struct CullCase {
    const char* name;
    float zoom;
    glm::vec2 offset;
    diagram::render::VisibleArea area;  // screen pixels
    std::vector<std::string> nodes;
    bool edges;
};

TEST(RenderFlowchart, ACulledViewDrawsWhatAWalkOverEveryItemDraws) {
    std::vector<std::string> all;
    for (int i = 0; i < 16; ++i) all.push_back("n" + std::to_string(i));
    // Areas are in screen pixels and are compared after undoing zoom and offset. For the long edge
    // case, x 400 at zoom 3 and offset -100 is (400 + 100) / 3, about 167, and y 1100 to 1200
    // becomes about 433 to 467, which holds the run at 450. Edges are kept by their bounds, so an
    // area in a gap still draws the long edge. A node that is merely touched, as n5 is at x 140,
    // is left out.
    const CullCase cases[] = {
        {"all", 1.0f, {0, 0}, {-50, -50, 500, 600, true}, all, true},
        {"all, zoomed out and moved", 0.5f, {300, 200}, {0, 0, 800, 600, true}, all, true},
        {"the top left corner", 2.0f, {10, 10}, {0, 0, 100, 60, true}, {"n0"}, true},
        {"the bottom right corner", 1.0f, {0, 0}, {338, 318, 100, 100, true}, {"n15"}, false},
        {"an empty area", 1.0f, {0, 0}, {2000, 2000, 100, 100, true}, {}, false},
        // Inside the long edge's bounds.
        {"a gap between nodes", 1.0f, {0, 0}, {50, 30, 40, 60, true}, {}, true},
        {"the long edge below the grid, its ends far off", 3.0f, {-100, -200}, {400, 1100, 150, 100, true}, {},
         true},
        {"an area that only touches a node", 1.0f, {0, 0}, {140, 100, 20, 20, true}, {}, true},
        {"above the first row, within the end margin of its edges", 1.0f, {0, 0}, {60, -5, 20, 5.5f, true}, {},
         true},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the cache and index of one case from serving the next.
        CulledScene s;
        const diagram::render::RenderViewport v = viewport_at(c.zoom, c.offset);
        const std::vector<std::string> walked = s.draw(v, c.area, nullptr);
        EXPECT_EQ(s.nodes_drawn(), c.nodes);
        EXPECT_EQ(s.edges_drawn(), c.edges);
        // The walk is recorded first and serves as the reference, both for the draw that builds
        // the index and for the one that reuses it.
        diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
        EXPECT_EQ(s.draw_indexed(v, c.area, *view), walked);
        EXPECT_EQ(s.draw(v, c.area, view), walked) << "with the stored index";
    }
    // Views that cull nothing draw what an unculled draw draws.
    CulledScene s;
    const std::vector<std::string> unculled = s.draw({}, {}, nullptr);
    diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
    EXPECT_EQ(s.draw_indexed({}, {-50, -50, 500, 600, true}, *view), unculled);
    // An area of zero width culls nothing even though its flag is set.
    EXPECT_EQ(s.draw({}, {0, 0, 0, 100, true}, view), unculled) << "a degenerate area";
}

// Infinite and NaN coordinates, and boxes far larger than the grid, have no sensible place in an
// index of cells. Such items must be tested one by one, and the result must still equal the walk
// for each area.
TEST(RenderFlowchart, BoxesTheIndexCannotPlaceAreStillCulledOneByOne) {
    CulledScene s;
    // Wider than every cell together, and of no finite size.
    s.add_node(50, "wide", fill_of(50), {-1e6f, 210, 2e6f, 5, 0});
    s.add_node(51, "endless", fill_of(51), {0, 230, std::numeric_limits<float>::infinity(), 5, 0});
    s.add_edge(60, 50, 51, {{-1e6f, 200}, {1e6f, 200}});
    s.add_edge(61, 50, 51, {{0, 240}, {std::numeric_limits<float>::quiet_NaN(), 240}, {300, 240}});
    // The second area lies left of the whole grid, within the span of the wide box and its edge.
    const diagram::render::VisibleArea areas[] = {
        {150, 180, 40, 60, true}, {-5000, 0, 100, 400, true}, {0, 0, 50, 50, true}, {5000, 5000, 10, 10, true}};
    for (const auto& area : areas) {
        const std::vector<std::string> walked = s.draw({}, area, nullptr);
        diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
        EXPECT_EQ(s.draw_indexed({}, area, *view), walked) << area.x << "," << area.y;
    }
}

TEST(RenderFlowchart, ACulledViewFollowsADragOnceTheGeometryIsForgotten) {
    CulledScene s;
    const diagram::render::VisibleArea area{600, 0, 200, 200, true};  // right of the grid
    diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
    s.draw_indexed({}, area, *view);
    EXPECT_TRUE(s.nodes_drawn().empty());

    // n5 and its edge down to n9 are dragged into the view, a frame at a time.
    for (const float x : {600.0f, 650.0f}) {
        // Id 6 is n5 and edge 110 is its edge down to n9. The other edges of n5 keep their old
        // routes in the grid, so line colour found in the area comes from edge 110.
        s.layout.nodes[6] = {x, 50, 40, 20, 1};
        s.layout.edge_routes[110] = {{x + 20, 60}, {700, 60}, {700, 150}};
        // Must follow the edits and come before the draw, because the index still holds n5 at its
        // old place, outside the area.
        diagram::render::forget_layout_geometry(s.cache);
        const std::vector<std::string> frame = s.draw({}, area, view);
        EXPECT_FALSE(view->scene_index.built) << "a drag frame walks every item";
        EXPECT_EQ(s.nodes_drawn(), std::vector<std::string>{"n5"});
        EXPECT_TRUE(s.edges_drawn());
        EXPECT_EQ(s.draw({}, area, nullptr), frame);
    }
    // Forgetting once more starts the view over: one draw walks, the next builds an index from the
    // final positions.
    diagram::render::forget_layout_geometry(s.cache);
    const std::vector<std::string> culled = s.draw_indexed({}, area, *view);
    EXPECT_EQ(s.nodes_drawn(), std::vector<std::string>{"n5"});
    EXPECT_EQ(s.draw({}, area, nullptr), culled);
}

// The index keeps the stacking order along with the positions, so a change of z_order alone also
// calls for forget_layout_geometry. Both nodes overlap inside the area, which lets their layers be
// compared before and after.
TEST(RenderFlowchart, ACulledViewRestacksOnceTheOrderIsForgotten) {
    CulledScene s;
    s.layout.nodes[2] = {10, 5, 40, 20, 5};  // n1 over n0
    const diagram::render::VisibleArea area{0, 0, 60, 40, true};
    diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
    s.draw_indexed({}, area, *view);
    EXPECT_LT(lowest(layers_in(s.rec, fill_of(1))), lowest(layers_in(s.rec, fill_of(2))));

    s.layout.nodes[1].z_order = 9;  // n0 raised over n1
    diagram::render::forget_layout_geometry(s.cache);
    const std::vector<std::string> culled = s.draw_indexed({}, area, *view);
    EXPECT_GT(lowest(layers_in(s.rec, fill_of(1))), lowest(layers_in(s.rec, fill_of(2))));
    EXPECT_EQ(s.draw({}, area, nullptr), culled);
}

TEST(RenderFlowchart, ACulledViewDrawsNotesConnectorsAndAnnotationsAsAWalkDoes) {
    CulledScene s;
    s.add_node(40, "note", fill_of(40), {600, 0, 60, 30, 0});
    // Anchors name nodes, so this ties the note to n0 with a connector.
    s.graph.nodes.back().ensure_note_info().anchors = {"n0"};
    s.graph.nodes[5].ensure_activity_info().join_spec = "and";  // n5
    // The second area shows n0 but neither the note at x 600 nor n5 at 100, 100. The connector
    // must still come out as in the walk, and n5's annotation is expected in both areas although
    // n5 itself is culled in the second.
    const diagram::render::VisibleArea areas[] = {{-50, -50, 800, 600, true}, {0, 0, 60, 40, true}};
    for (const auto& area : areas) {
        const std::vector<std::string> walked = s.draw({}, area, nullptr);
        bool annotated = false;
        for (const auto* t : s.rec.all<ui2::TextInRectCmd>()) annotated |= t->text == "{and}";
        for (const auto* t : s.rec.all<ui2::TextBlockCmd>()) {
            annotated |= std::find(t->lines.begin(), t->lines.end(), "{and}") != t->lines.end();
        }
        EXPECT_TRUE(annotated);
        diagram::render::ViewRenderState* view = diagram::render::edge_state_for(s.cache, 1, 1);
        EXPECT_EQ(s.draw_indexed({}, area, *view), walked) << area.width;
    }
}

}  // namespace
