/*
 * Checks which edges of a graph are offered as label slots, and how far such a label may slide
 * along its segment. The first test builds a graph and a hand-written layout keyed by edge id,
 * then runs the collector once over both. The second feeds bare anchors to the room calculation,
 * so it needs neither graph nor layout.
 */
#include "diagram/render/edge_label_candidates.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace {

using diagram::render::EdgeLabelSlot;

diagram::DiagramEdge edge(std::uint32_t id, std::uint32_t from, std::uint32_t to, std::string label) {
    diagram::DiagramEdge e;
    e.id = id;
    e.from = from;
    e.to = to;
    e.label = std::move(label);
    return e;
}

// Edges 10 and 15 pass. The others each miss one condition: 11 joins a node to itself, 12 has a
// single route point, 13 has no layout entry, 14 has an empty label and 16 has an invisible line.
TEST(EdgeLabelCandidates, OnlyDrawnLabelledRoutedEdgesBetweenTwoNodes) {
    diagram::DiagramGraph graph;
    for (std::uint32_t id : {1u, 2u, 3u}) {
        diagram::DiagramNode n;
        n.id = id;
        graph.nodes.push_back(n);
    }
    graph.edges.push_back(edge(10, 1, 2, "plain"));
    graph.edges.push_back(edge(11, 2, 2, "self-loop"));
    graph.edges.push_back(edge(12, 1, 3, "one point"));
    graph.edges.push_back(edge(13, 1, 3, "no route"));
    graph.edges.push_back(edge(14, 1, 3, ""));
    graph.edges.push_back(edge(15, 2, 3, "yes"));
    graph.edges.back().ensure_activity_info().branch = diagram::EdgeBranch::Yes;
    graph.edges.push_back(edge(16, 2, 3, "invisible"));
    graph.edges.back().line_style = model::LineStyle::Invisible;

    diagram::layout::LayoutResult layout;
    layout.edge_routes[10] = {{0, 0}, {100, 0}};
    layout.edge_routes[11] = {{0, 0}, {10, -20}, {20, -20}, {20, 0}};
    layout.edge_routes[12] = {{5, 5}};
    layout.edge_routes[14] = {{0, 0}, {100, 0}};
    layout.edge_routes[15] = {{0, 100}, {0, 300}};
    layout.edge_routes[16] = {{0, 0}, {100, 0}};

    // Logging the ids shows that rejected edges are not even measured, and that measuring follows
    // edge order.
    std::vector<std::uint64_t> measured;
    const diagram::render::EdgeLabelMeasure measure = [&measured](std::uint64_t id, std::string_view) {
        measured.push_back(id);
        return glm::vec2(24, 11);  // a 40 x 14 label with padding 4
    };
    // Both outputs start with stale entries, three slots and two ids, so the size checks fail if
    // the collector appends instead of replacing.
    std::vector<EdgeLabelSlot> candidates(3);
    std::vector<std::uint32_t> ids{99, 98};
    const diagram::ActivityStructure activity(graph);
    diagram::render::collect_edge_label_candidates(graph, activity, layout, 8, 8, measure, candidates, ids);

    EXPECT_EQ(ids, (std::vector<std::uint32_t>{10, 15}));
    EXPECT_EQ(measured, (std::vector<std::uint64_t>{10, 15}));
    ASSERT_EQ(candidates.size(), 2u);

    const EdgeLabelSlot& middle = candidates[0];
    EXPECT_EQ(middle.edge_id, 10u);
    EXPECT_NEAR(middle.anchor.x, 50, 1e-3);
    EXPECT_NEAR(middle.anchor.y, 0, 1e-3);
    EXPECT_EQ(middle.direction, glm::vec2(1, 0));
    EXPECT_EQ(middle.size, glm::vec2(24, 11));
    EXPECT_EQ(middle.fixed, 0);
    EXPECT_NEAR(middle.room_before, middle.room_after, 1e-3);
    EXPECT_GT(middle.room_before, 0.0f);

    // A branch label sits near its start, clear of the start margin.
    const EdgeLabelSlot& branch = candidates[1];
    EXPECT_EQ(branch.edge_id, 15u);
    EXPECT_NEAR(branch.anchor.x, 0, 1e-3);
    EXPECT_GE(branch.anchor.y, 108.0f);
    EXPECT_LT(branch.anchor.y, 200.0f);
    EXPECT_EQ(branch.direction, glm::vec2(0, 1));
}

// The label's reach is |direction.x| * half.x + |direction.y| * half.y, taken off the length on
// each side. For direction (0.6, 0.8) and half size (10, 10) it is 6 + 8 = 14, so 50 leaves 36.
TEST(EdgeLabelCandidates, SlideRoomShrinksByTheLabelsReachAlongTheSegment) {
    struct Case {
        glm::vec2 direction;
        float before, after;
        glm::vec2 half;
        glm::vec2 room;
    };
    const Case cases[] = {
        {{1, 0}, 50, 30, {24, 11}, {26, 6}},
        {{0, 1}, 50, 30, {24, 11}, {39, 19}},
        {{1, 0}, 10, 60, {24, 11}, {0, 36}},  // floored at 0
        {{0.6f, 0.8f}, 50, 50, {10, 10}, {36, 36}},
    };
    for (const Case& c : cases) {
        diagram::render::PathAnchor anchor;
        anchor.direction = c.direction;
        anchor.length_before = c.before;
        anchor.length_after = c.after;
        const glm::vec2 room = diagram::render::slide_room(anchor, c.half);
        EXPECT_NEAR(room.x, c.room.x, 1e-4) << c.direction.x;
        EXPECT_NEAR(room.y, c.room.y, 1e-4) << c.direction.x;
    }
}

}  // namespace
