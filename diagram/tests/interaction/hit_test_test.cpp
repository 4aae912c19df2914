/*
 * Checks how a point is resolved to the diagram part under it: nodes, subgraphs, titles, toggles,
 * edges, labels, handles and sequence participants. Several lookups take a screen point and map it
 * to the canvas through the viewport first; others expect canvas coordinates. When parts overlap,
 * fixed rules on depth, area, stacking, order or name pick one, so results do not depend on hash
 * map order. Scene builds the graph and layout by hand, with the same ids in both.
 */
#include "diagram/interaction/hit_test.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/activity_structure.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/sequence_layout.hpp"

namespace {

using namespace diagram;
using namespace diagram::interaction;

// The defaults leave screen and canvas coordinates equal, so most cases can be read directly in
// canvas units.
render::RenderViewport view(glm::vec2 offset = {0.0f, 0.0f}, float zoom = 1.0f) {
    render::RenderViewport v;
    v.offset = offset;
    v.zoom = zoom;
    return v;
}

// A small laid-out diagram built by hand: nodes, subgraphs and edges with
// their boxes and routes.
struct Scene {
    DiagramGraph graph;
    layout::LayoutResult layout;

    // The graph hands out the id, and the layout entry must use the same one, since the hit
    // functions join the two by id. Adding order matters too: it settles ties between nodes of
    // equal stacking.
    std::uint32_t node(std::string name, ui2::Rect box, std::int32_t z = 0,
                       model::NodeShape shape = model::NodeShape::Rect) {
        DiagramNode n;
        n.name = std::move(name);
        n.shape = shape;
        const std::uint32_t id = graph.add_node(std::move(n));
        layout::NodeBox b;
        // Assigns just the rectangle part of the node box; the stacking order is set separately on
        // the next line.
        static_cast<ui2::Rect&>(b) = box;
        b.z_order = z;
        layout.nodes[id] = b;
        return id;
    }
    std::uint32_t group(std::string name, ui2::Rect box, std::uint32_t parent = 0) {
        DiagramSubgraph s;
        s.name = std::move(name);
        s.parent_id = parent;
        const std::uint32_t id = graph.add_subgraph(std::move(s));
        layout.subgraph_boxes[id] = box;
        return id;
    }
    // The route is stored as given, so tests can use one that does not meet the nodes' boxes or
    // that has a single point.
    std::uint32_t edge(std::uint32_t from, std::uint32_t to, std::vector<glm::vec2> route, std::string label = {}) {
        DiagramEdge e;
        e.from = from;
        e.to = to;
        e.label = std::move(label);
        const std::uint32_t id = graph.add_edge(std::move(e));
        layout.edge_routes[id] = std::move(route);
        return id;
    }
};

// Pan is removed before zoom: (30 - 10) / 2 = 10 and (50 - 10) / 2 = 20. Zoom 0 cannot be divided
// by, so just the pan is taken off, giving (20, 40).
TEST(ScreenToCanvas, UndoesPanAndZoomAndOnlyShiftsAtZoomZero) {
    EXPECT_EQ(screen_to_canvas({30.0f, 50.0f}, view({10.0f, 10.0f}, 2.0f)), glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(screen_to_canvas({30.0f, 50.0f}, view({10.0f, 10.0f}, 0.0f)), glm::vec2(20.0f, 40.0f));
}

TEST(HitRanking, DeeperThenSmallerThenByteOrderFirst) {
    struct Offer {
        std::int32_t depth;
        const char* name;
        float area;
        bool taken;
    };
    // The rows build on each other, because the ranking keeps its best so far: m, then z, y and Y.
    // Reordering them changes the expected answers.
    const std::vector<Offer> offers{
        {0, "m", 100.0f, true},   // first offer is always taken
        {0, "a", 200.0f, false},  // larger at equal depth
        {1, "z", 900.0f, true},   // deeper wins even when larger
        {1, "y", 900.0f, true},   // equal depth and area: byte order
        {1, "Y", 900.0f, true},   // upper case sorts first
        {1, "Y", 900.0f, false},  // identical keeps the earlier
        {1, "Yb", 900.0f, false}, // a longer name with the same prefix loses
        {0, "a", 1.0f, false},    // shallower loses whatever its area
    };
    HitRanking ranking;
    for (const Offer& o : offers) {
        EXPECT_EQ(ranking.offer(o.depth, o.name, o.area), o.taken) << o.name << " " << o.depth;
    }
    EXPECT_EQ(ranking.name, "Y");
}

// Nesting outranks size: at (10, 10) "inner" wins with 300 x 300 over the top-level "small" with
// 50 x 50, because it lies inside "outer". Names settle the two equal boxes, though "b" was added
// first.
TEST(HitSubgraph, InnermostThenSmallestThenFirstName) {
    Scene s;
    const std::uint32_t outer = s.group("outer", {0, 0, 400, 400});
    const std::uint32_t inner = s.group("inner", {0, 0, 300, 300}, outer);
    s.group("small", {0, 0, 50, 50});  // top level, smaller than inner
    const std::uint32_t twin_b = s.group("b", {500, 0, 50, 50});
    const std::uint32_t twin_a = s.group("a", {500, 0, 50, 50});
    const std::uint32_t lane = s.group("lane", {1000, 0, 50, 50});
    // Relies on the lane being the subgraph added last.
    s.graph.subgraphs.back().kind = SubgraphKind::ConcurrencyLane;

    EXPECT_EQ(hit_container({10, 10}, s.graph, s.layout.subgraph_boxes), inner);
    EXPECT_EQ(hit_container({350, 350}, s.graph, s.layout.subgraph_boxes), outer);
    EXPECT_EQ(hit_container({400, 400}, s.graph, s.layout.subgraph_boxes), outer);  // edges are inclusive
    EXPECT_EQ(hit_container({520, 20}, s.graph, s.layout.subgraph_boxes), twin_a);
    EXPECT_NE(twin_a, twin_b);
    // Lanes are not containers, so hit_container passes them over, while hit_subgraph does find
    // them.
    EXPECT_FALSE(hit_container({1010, 10}, s.graph, s.layout.subgraph_boxes));
    EXPECT_EQ(hit_subgraph({1010, 10}, s.graph, s.layout.subgraph_boxes, {}), lane);

    const RectMap by_name{{"a", {500, 0, 50, 50}}, {"b", {500, 0, 50, 50}}};
    EXPECT_EQ(hit_container_named({520, 20}, s.graph, by_name), twin_a);
    // "small", "inner" and "outer" cover this point in the layout, but just the rectangles in the
    // map count here.
    EXPECT_FALSE(hit_container_named({10, 10}, s.graph, by_name));
}

// The square follows from the options: its right side is 4 in from 200 and it is 16 wide, so it
// starts at 180; in a band of 20 it is centred, so it starts at 2.
TEST(HitSubgraphTitle, BandAndToggleSquare) {
    Scene s;
    const std::uint32_t g = s.group("g", {0, 0, 200, 100});
    HitOptions options;
    options.toggle_size = 16.0f;
    options.toggle_inset = 4.0f;
    options.title_band_height = 20.0f;
    // The toggle square is (180, 2) to (196, 18).
    EXPECT_EQ(hit_subgraph_title({10, 10}, s.graph, s.layout, view(), options, 20.0f), g);
    EXPECT_EQ(hit_subgraph_title({10, 20}, s.graph, s.layout, view(), options, 20.0f), g);
    EXPECT_FALSE(hit_subgraph_title({10, 21}, s.graph, s.layout, view(), options, 20.0f));
    // The title gives way to the toggle inside the square. Without options no toggle is assumed
    // and the same point belongs to the title again.
    EXPECT_FALSE(hit_subgraph_title({190, 10}, s.graph, s.layout, view(), options, 20.0f));
    EXPECT_EQ(hit_subgraph_title({190, 10}, s.graph, s.layout, view(), std::nullopt, 20.0f), g);
    EXPECT_EQ(hit_subgraph_toggle({190, 10}, s.graph, s.layout, view(), options), "g");
    EXPECT_FALSE(hit_subgraph_toggle({10, 10}, s.graph, s.layout, view(), options));
    // A measured band taller than the default counts.
    s.graph.subgraphs[0].label_band_height = 40.0f;
    // 35 lies below the default band of 20 but inside the measured one of 40.
    EXPECT_EQ(hit_subgraph_title({10, 35}, s.graph, s.layout, view(), options, 20.0f), g);
}

TEST(HitNodeShape, TopmostThenLaterAndByDrawnShape) {
    Scene s;
    s.node("low", {0, 0, 100, 100}, 1);
    s.node("high", {50, 50, 100, 100}, 5);
    s.node("early", {300, 0, 100, 100}, 2);
    s.node("late", {300, 0, 100, 100}, 2);
    s.node("diamond", {600, 0, 100, 100}, 0, model::NodeShape::Diamond);
    s.node("circle", {800, 0, 100, 50}, 0, model::NodeShape::Circle);
    const std::uint32_t proxy = s.node("proxy", {1000, 0, 100, 100});
    // Marks the node as standing for an expanded group; such a node is skipped even when the point
    // is inside its box.
    s.graph.find_node_mut(proxy)->expanded_group = 1;

    struct Case {
        glm::vec2 point;
        const char* expected;  // null: nothing
    };
    // (60, 60) is in both "low" and "high", and the larger stacking value wins; "early" and "late"
    // are equal there, so the later one does. (605, 5) and (805, 5) lie inside their boxes but
    // outside the diamond and the circle.
    const std::vector<Case> cases{
        {{10, 10}, "low"},    {{60, 60}, "high"},   {{350, 50}, "late"}, {{650, 50}, "diamond"},
        {{605, 5}, nullptr},  {{850, 25}, "circle"}, {{805, 5}, nullptr}, {{1050, 50}, nullptr},
        {{200, 200}, nullptr},
    };
    for (const Case& c : cases) {
        const DiagramNode* hit = hit_node_shape(c.point, s.graph, s.layout, view());
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->name, c.expected);
        }
    }
    // Kill terminals only shape the flow: never hit, with the structure built
    // here or handed in.
    const std::uint32_t kill = s.node("kill", {1200, 0, 40, 40});
    // The role has to be set before the structure below is built from the graph.
    s.graph.find_node_mut(kill)->ensure_activity_info().role = ActivityRole::Kill;
    EXPECT_EQ(hit_node_shape({1220, 20}, s.graph, s.layout, view()), nullptr);
    const ActivityStructure structure(s.graph);
    EXPECT_EQ(hit_node_shape({1220, 20}, s.graph, s.layout, view(), &structure), nullptr);
    // Shows that handing in a structure leaves ordinary nodes hittable.
    ASSERT_NE(hit_node_shape({10, 10}, s.graph, s.layout, view(), &structure), nullptr);

    // Through the viewport: screen (1300, 100) at zoom 2 with pan (0, 0) is (650, 50).
    const DiagramNode* zoomed = hit_node_shape({1300, 100}, s.graph, s.layout, view({0, 0}, 2.0f));
    ASSERT_NE(zoomed, nullptr);
    EXPECT_EQ(zoomed->name, "diamond");
}

TEST(PointInShape, PolygonEdgeBandAndDegenerateBoxes) {
    NodeShapeGeometry diamond;
    diamond.outline = ShapeOutline::Diamond;
    diamond.box = {0, 0, 100, 100};
    // The diamond's upper-left edge runs from (0, 50) to (50, 0).
    EXPECT_TRUE(point_in_shape({25.0f - 0.005f, 25.0f - 0.005f}, diamond));
    // This point is about 1.4 outside the edge, whereas the one before it is off by less than 0.01
    // and still counts.
    EXPECT_FALSE(point_in_shape({24.0f, 24.0f}, diamond));
    EXPECT_TRUE(point_in_shape({50.0f, 50.0f}, diamond));

    NodeShapeGeometry flat;
    flat.outline = ShapeOutline::Rectangle;
    flat.box = {0, 0, 100, 0};
    // The point lies on the flat box's own line, yet a box without height is not hit.
    EXPECT_FALSE(point_in_shape({10.0f, 0.0f}, flat));

    NodeShapeGeometry ellipse;
    ellipse.outline = ShapeOutline::Ellipse;
    ellipse.box = {0, 0, 200, 100};
    // With centre (100, 50) and radii 100 and 50, this point gives 0.95 squared, about 0.90, and
    // is inside. At y = 10 the vertical part adds 0.64, which takes the sum past 1.
    EXPECT_TRUE(point_in_shape({195.0f, 50.0f}, ellipse));
    EXPECT_FALSE(point_in_shape({195.0f, 10.0f}, ellipse));
}

// A reach that shrinks with zoom keeps edges about as easy to hit on screen at any scale. The
// cases separate three things: whether an edge is in reach, which one is nearest, and which wins
// at equal distance.
TEST(HitEdge, ToleranceFollowsZoomAndNearestWins) {
    Scene s;
    const std::uint32_t a = s.node("a", {0, 0, 10, 10});
    const std::uint32_t b = s.node("b", {0, 100, 10, 10});
    const std::uint32_t near = s.edge(a, b, {{0, 0}, {100, 0}});
    const std::uint32_t far = s.edge(a, b, {{0, 20}, {100, 20}});
    // Had it counted, this edge would win at (50, 7), being 2 away against 7 for the first.
    s.edge(a, b, {{50, 5}});  // a single point is never hit
    HitOptions options;
    options.edge_width = 1.0f;
    // Tolerance 3 + 4 = 7 at zoom 1.
    EXPECT_EQ(hit_edge({50, 7}, s.graph, s.layout, view(), options), near);
    EXPECT_FALSE(hit_edge({50, 7.5f}, s.graph, s.layout, view(), options));
    // 14 is beyond the reach of the first edge but 6 from the second.
    EXPECT_EQ(hit_edge({50, 14}, s.graph, s.layout, view(), options), far);
    // At zoom 2 the tolerance is 3 + 2 = 5 canvas units: (50, 6) is out.
    EXPECT_FALSE(hit_edge({100, 12}, s.graph, s.layout, view({0, 0}, 2.0f), options));
    // Screen (100, 10) is canvas (50, 5), exactly at the tolerance, which is still in.
    EXPECT_EQ(hit_edge({100, 10}, s.graph, s.layout, view({0, 0}, 2.0f), options), near);
    // At zoom 0 every drawn edge is in reach and the nearest wins.
    EXPECT_EQ(hit_edge({5000, 19}, s.graph, s.layout, view({0, 0}, 0.0f), options), far);
    // An edge into a kill terminal is not drawn, so not hit.
    const std::uint32_t kill = s.node("kill", {0, 300, 10, 10});
    s.graph.find_node_mut(kill)->ensure_activity_info().role = ActivityRole::Kill;
    s.edge(a, kill, {{0, 300}, {100, 300}});
    // The point lies right on the route, so distance is not what rules the edge out.
    EXPECT_FALSE(hit_edge({50, 300}, s.graph, s.layout, view(), options));
    // Equal distance: the later edge.
    EXPECT_EQ(hit_edge({50, 10}, s.graph, s.layout, view(), HitOptions{3.0f}), far);
}

TEST(HitEdgeLabel, RecordedBoxesAndEmptyLabels) {
    Scene s;
    const std::uint32_t a = s.node("a", {0, 0, 10, 10});
    const std::uint32_t b = s.node("b", {0, 100, 10, 10});
    const std::uint32_t unlabelled = s.edge(a, b, {{0, 0}, {100, 0}});
    const std::uint32_t labelled = s.edge(a, b, {{0, 50}, {100, 50}}, "yes");
    // Both edges get a box, so the missing label text is the one thing that can exclude the first.
    const LabelBoxMap recorded{{unlabelled, {50, 0, 20, 10}}, {labelled, {50, 50, 20, 10}}};
    EXPECT_FALSE(hit_edge_label({50, 0}, s.graph, s.layout, &recorded, 11.0f, 3.0f));
    // The far corner of the box, 50 + 20 and 50 + 10, is included; one unit further right is out.
    EXPECT_EQ(hit_edge_label({70, 60}, s.graph, s.layout, &recorded, 11.0f, 3.0f), labelled);
    EXPECT_FALSE(hit_edge_label({71, 60}, s.graph, s.layout, &recorded, 11.0f, 3.0f));
    // Without a recorded box the label sits at the middle of its route.
    EXPECT_EQ(hit_edge_label({50, 50}, s.graph, s.layout, nullptr, 11.0f, 3.0f), labelled);
    // The route's middle is (50, 50), and 30 below it is clear of the label.
    EXPECT_FALSE(hit_edge_label({50, 80}, s.graph, s.layout, nullptr, 11.0f, 3.0f));
}

TEST(HitNodeToggle, OnlyCollapsedNodesInTheirCorner) {
    Scene s;
    const std::uint32_t folded = s.node("folded", {0, 0, 100, 60});
    // The badge is what makes the node collapsed here; "plain" has the same box size without one.
    s.graph.find_node_mut(folded)->count_badge = 3;
    s.node("plain", {200, 0, 100, 60});
    HitOptions options;
    options.toggle_size = 16.0f;
    options.toggle_inset = 4.0f;
    EXPECT_EQ(hit_node_toggle({90, 10}, s.graph, s.layout, view(), options), "folded");
    EXPECT_FALSE(hit_node_toggle({50, 30}, s.graph, s.layout, view(), options));
    // The same corner of the plain node, 90 from its left side, has no toggle to hit.
    EXPECT_FALSE(hit_node_toggle({290, 10}, s.graph, s.layout, view(), options));
}

TEST(HitC4Toggle, OverlappingIconsGiveTheFirstNameEveryTime) {
    // Many boundaries whose icons all cover one point: the answer must not
    // depend on the map's order.
    c4::C4DiagramModel model;
    layout::LayoutResult layout;
    std::unordered_map<std::string, std::uint32_t> ids;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // Names run from b100 down to b61 and compare as text, so "b100" comes first because 1
        // sorts before 6, although its number is the largest.
        const std::string name = "b" + std::to_string(100 - i);
        c4::C4Boundary boundary;
        boundary.alias = name;
        model.boundaries.push_back(boundary);
        ids[name] = i + 1;
        layout.subgraph_boxes[i + 1] = {0, 0, 100, 100};
    }
    ids["a_stranger"] = 99;  // first by name, but no record in the model
    layout.subgraph_boxes[99] = {0, 0, 100, 100};
    EXPECT_EQ(hit_c4_toggle({85, 10}, layout, ids, model), "b100");
    // The middle of the boundaries is covered by their boxes but not by an icon.
    EXPECT_FALSE(hit_c4_toggle({50, 50}, layout, ids, model));
}

TEST(HitFirstInBounds, OverlapGivesTheFirstName) {
    RectMap bars;
    // Names run from task90 down to task51, so the expected first name is inserted last.
    for (int i = 0; i < 40; ++i) bars["task" + std::to_string(90 - i)] = {0, 0, 10, 10};
    bars["apart"] = {20, 0, 10, 10};
    EXPECT_EQ(hit_first_in_bounds({5, 5}, bars), "task51");
    // The point is the lower right corner of "apart"; the edges belong to the rectangle.
    EXPECT_EQ(hit_first_in_bounds({30, 10}, bars), "apart");
    EXPECT_FALSE(hit_first_in_bounds({15, 5}, bars));
}

TEST(SelectionHandles, TiesAndRadius) {
    const glm::vec4 rect{0, 0, 100, 100};
    // Side anchors at distance 8: top (50, -8), right (108, 50).
    struct SideCase {
        glm::vec2 point;
        std::optional<Side> expected;
    };
    // Handles sit 8 outside the rectangle and are reached within 10. For the sides that limit is
    // included: (60, -8) is 10 from the top anchor, (61, -8) is 11.
    const std::vector<SideCase> sides{
        {{50, -8}, Side::top},
        {{60, -8}, Side::top},    // exactly 10 away is in
        {{61, -8}, std::nullopt},
        {{-8, 50}, Side::left},
    };
    for (const SideCase& c : sides) {
        const std::optional<SideHandleHit> hit = hit_side_handle(c.point, rect, 8.0f);
        // Both optionals must agree before the expected side is read below.
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.point.x << "," << c.point.y;
        if (hit) {
            EXPECT_EQ(hit->side, *c.expected);
            EXPECT_EQ(hit->anchor, side_anchor(rect, *c.expected, 8.0f));
        }
    }
    // A point as far from the top anchor (0, -8) as from the right one (8, 0).
    const std::optional<SideHandleHit> tie = hit_side_handle({4, -4}, glm::vec4{0, 0, 0, 0}, 8.0f);
    ASSERT_TRUE(tie);
    // Among sides at equal distance the right one beats the top one, the opposite of the corner
    // rule further down, where the earlier keeps the hit.
    EXPECT_EQ(tie->side, Side::right);
    // Corners of the rectangle grown by 8: (-8, -8), (108, -8), ...
    struct CornerCase {
        glm::vec2 point;
        std::optional<Corner> expected;
    };
    const float wide = 50.0f;
    const glm::vec4 narrow{0, 0, 0, 0};  // corners 16 apart: (-8,-8) and (8,-8)
    const std::vector<CornerCase> corners{
        {{-8, -8}, Corner::top_left},
        {{110, 110}, Corner::bottom_right},
        {{2, -8}, std::nullopt},  // exactly 10 away is out
        {{1.9f, -8}, Corner::top_left},
    };
    for (const CornerCase& c : corners) {
        EXPECT_EQ(hit_corner_handle(c.point, rect, 8.0f), c.expected) << c.point.x << "," << c.point.y;
    }
    // The point is 8 from both upper corners, and the left one is tested first.
    EXPECT_EQ(hit_corner_handle({0, -8}, narrow, 8.0f), Corner::top_left);  // tie keeps the earlier
    EXPECT_EQ(side_anchor(rect, Side::bottom, wide), glm::vec2(50, 150));

    // Corners fill the first half and sides the second: entry 1 is the upper right, 3 the lower
    // left, 5 the right side and 7 the left side. Code that indexes this array depends on that
    // order.
    const std::array<glm::vec2, 8> points = handle_points(rect, 8.0f);
    EXPECT_EQ(points[1], glm::vec2(108, -8));
    EXPECT_EQ(points[3], glm::vec2(-8, 108));
    EXPECT_EQ(points[5], glm::vec2(108, 50));
    EXPECT_EQ(points[7], glm::vec2(-8, 50));
}

// The accumulator keeps one point and a default title band of 20, and offers are made one at a
// time. A node replaces any title, then higher stacking wins, then the larger id: "a" with 7 holds
// against "b" with 3 and yields to "e" with 8.
TEST(NodeHitAccumulator, NodesBeatTitlesAndStackingThenIdDecides) {
    NodeHitAccumulator acc({10, 10}, 20.0f);
    acc.offer_title("frame", {0, 0, 100, 100}, 0.0f);
    EXPECT_EQ(acc.result(), "frame");
    acc.offer_title("inner", {0, 0, 50, 50}, 0.0f);
    EXPECT_EQ(acc.result(), "inner");  // smaller title
    acc.offer_node("a", {0, 0, 20, 20}, 2, 7);
    acc.offer_node("b", {0, 0, 20, 20}, 2, 3);  // equal stacking, smaller id
    acc.offer_node("c", {0, 0, 20, 20}, 1, 9);  // lower stacking
    acc.offer_node("d", {50, 50, 20, 20}, 9, 9);  // not under the point
    EXPECT_EQ(acc.result(), "a");
    acc.offer_node("e", {0, 0, 20, 20}, 2, 8);
    EXPECT_EQ(acc.result(), "e");

    // 30 is below the default band, so the first offer fails. The second brings its own band of 40
    // and covers the point.
    NodeHitAccumulator band({10, 30}, 20.0f);
    band.offer_title("t", {0, 0, 100, 100}, 0.0f);
    EXPECT_FALSE(band.result());
    band.offer_title("t", {0, 0, 100, 100}, 40.0f);
    EXPECT_EQ(band.result(), "t");
}

TEST(NodeStacking, KnownUnknownAndWithoutBox) {
    Scene s;
    const std::uint32_t a = s.node("a", {0, 0, 10, 10}, 4);
    DiagramNode loose;
    loose.name = "loose";
    // Added to the graph alone, so the node has an id but no layout box and its stacking reads 0.
    // An unknown name gives id 0 instead, which is how the two differ.
    const std::uint32_t l = s.graph.add_node(std::move(loose));
    const NodeStacking known = node_stacking(s.layout, s.graph.node_name_index, "a");
    EXPECT_EQ(known.id, a);
    EXPECT_EQ(known.stacking, 4);
    EXPECT_EQ(node_stacking(s.layout, s.graph.node_name_index, "loose").id, l);
    EXPECT_EQ(node_stacking(s.layout, s.graph.node_name_index, "loose").stacking, 0);
    EXPECT_EQ(node_stacking(s.layout, s.graph.node_name_index, "none").id, 0u);

    s.node("b", {0, 0, 10, 10}, 9);
    const RectMap bounds{{"a", {0, 0, 10, 10}}, {"b", {0, 0, 10, 10}}};
    // The same two rectangles give different answers: by stacking "b" with 9 beats "a" with 4,
    // while titles ignore stacking and equal areas fall to the first name.
    EXPECT_EQ(hit_topmost_in_bounds({5, 5}, s.layout, s.graph.node_name_index, bounds), "b");
    EXPECT_EQ(hit_title_in_bounds({5, 5}, bounds, 20.0f), "a");
}

TEST(HitParticipant, HeadThenFootInListedOrder) {
    std::unordered_map<std::string, layout::seqdiag::ParticipantBox, StringHash, std::equal_to<>> participants;
    // Just the sizes are set, so both heads lie on the same spot and the listed order alone
    // decides between them.
    for (const char* id : {"alice", "bob"}) {
        participants[id].width = 80;
        participants[id].height = 30;
    }
    participants["alice"].foot_box = {0, 300, 80, 30, true};
    participants["bob"].foot_box = {100, 300, 80, 30, false};  // no foot box drawn
    // The list supplies the order, since the hash map has none to rely on.
    const std::vector<std::string> order{"bob", "alice"};
    EXPECT_EQ(hit_participant({10, 10}, order, participants), "bob");
    EXPECT_EQ(hit_participant({10, 310}, order, participants), "alice");
    // Inside bob's foot rectangle, but its flag says it is not drawn, so it does not count.
    EXPECT_FALSE(hit_participant({110, 310}, order, participants));
}

}  // namespace
