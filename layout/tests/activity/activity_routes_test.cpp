/*
 * Tests the routes of activity edges other than gotos: plain flows, self loops, if and switch
 * branches, merges, bars and the lanes of loops. Each test places boxes by hand, runs route_all
 * and compares points as text, so expected values follow from the box numbers and the default
 * gaps. Loop tests also fill an ActivityLoopIndex themselves, since no layout pass runs here to
 * record the lanes. Special routes give way to a base route when their conditions fail, and
 * several cases pin down that fallback.
 */
#include <vector>

#include <gtest/gtest.h>

#include "activity/activity_route_helpers.hpp"
#include "activity_route_graphs.hpp"
#include "diagram/activity_structure.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/pipeline/flow_routes.hpp"

namespace {

using namespace activity_routes_test;
using diagram::layout::ActivityBlockKind;
using diagram::layout::ActivityLoopIndex;
using diagram::layout::ActivityLoopRecord;

// Call it last: the structure and the index are built from the graph as it is at that moment.
// Without a loop index, edges are routed as if no loop had been recorded.
void route_all(RoutedGraph& g, const ActivityLoopIndex& loops = {}) {
    const diagram::ActivityStructure structure(g.graph);
    const auto index = diagram::plantuml::build_activity_structure_index(g.graph);
    const diagram::layout::ActivityNodeSizes sizes;
    // The size map stays empty and the other settings at their defaults, so the boxes in the
    // result are the geometry the tests reason with. Half a gap shows up as 20 in the expected
    // points, in both directions.
    const diagram::layout::ActivityTileContext context{g.graph, sizes, {}, {}, structure};
    diagram::layout::route_activity_edges(context, index, loops, g.result);
}

// The route joins the two centres and is cut at the outlines, except at a bar, where the centre
// itself is kept. With both centres at (50,20) there is no direction to cut along, and the point
// is given twice.
TEST(ActivityRoutes, OutlineToOutlineSegment) {
    struct Case {
        const char* what;
        ui2::Rect source, target;
        bool source_bar;
        const char* want;
    };
    const Case cases[] = {
        {"one above the other", {0, 0, 100, 40}, {0, 100, 100, 40}, false, "(50,40)(50,100)"},
        {"side by side", {0, 0, 100, 40}, {200, 0, 100, 40}, false, "(100,20)(200,20)"},
        {"a bar end gives its centre", {0, 0, 100, 10}, {0, 100, 100, 40}, true, "(50,5)(50,100)"},
        {"one centre: that centre twice", {0, 0, 100, 40}, {25, 10, 50, 20}, false, "(50,20)(50,20)"},
    };
    for (const Case& c : cases) {
        diagram::DiagramNode s;
        diagram::DiagramNode t;
        s.shape = c.source_bar ? ::model::NodeShape::Bar : ::model::NodeShape::Rect;
        t.shape = ::model::NodeShape::Rect;
        const RoutePoints got = diagram::layout::straight_outline_route(s, {c.source, 0}, t, {c.target, 0});
        EXPECT_EQ(text_of(got), c.want) << c.what;
    }
}

// The first loop stands 40 off the right side, from the top corner to the bottom one. The next
// goes another 40 out and 20 further up and down, so the two never cross.
TEST(ActivityRoutes, SelfLoopsNestOutward) {
    RoutedGraph g;
    const auto a = g.node("a", {0, 0, 100, 40});
    const auto first = g.edge(a, a);
    const auto second = g.edge(a, a);
    route_all(g);
    EXPECT_EQ(text_of(g.route(first)), "(100,0)(140,0)(140,40)(100,40)");
    EXPECT_EQ(text_of(g.route(second)), "(100,-20)(180,-20)(180,60)(100,60)");
}

// The split row is halfway between the facing sides, (40 + 100) / 2 = 70, and the column in the
// last case likewise, (100 + 200) / 2 = 150. Centres at 50 and 50.4 are joined by a slightly
// slanted line, 0.004 across for each unit down, which leaves at 50 + 20 * 0.004 = 50.08 and
// arrives at 50.32.
TEST(ActivityRoutes, BaseRoutes) {
    struct Case {
        const char* what;
        ui2::Rect source, target;
        const char* want;
    };
    const Case cases[] = {
        {"no shared row or column: split at the middle height", {0, 0, 100, 40}, {200, 100, 100, 40},
         "(50,40)(50,70)(250,70)(250,100)"},
        {"in one column: the segment between the outlines", {0, 0, 100, 40}, {0, 100, 100, 40}, "(50,40)(50,100)"},
        {"centres 0.4 apart count as one column", {0, 0, 100, 40}, {0.4f, 100, 100, 40}, "(50.08,40)(50.32,100)"},
        {"in one row", {0, 0, 100, 40}, {200, 0, 100, 40}, "(100,20)(200,20)"},
        {"above and left, against the flow: round the facing sides", {200, 200, 100, 40}, {0, 0, 100, 40},
         "(200,220)(150,220)(150,20)(100,20)"},
    };
    for (const Case& c : cases) {
        RoutedGraph g;
        // The two node calls may run in either order, so the ids can differ between compilers;
        // nothing here depends on them.
        const auto e = g.edge(g.node("s", c.source), g.node("t", c.target));
        route_all(g);
        EXPECT_EQ(text_of(g.route(e)), c.want) << c.what;
    }
}

TEST(ActivityRoutes, NoBranchOfAnIf) {
    {
        // Out of the condition's side, then down into the target.
        RoutedGraph g;
        const auto c = g.node("c", {0, 0, 100, 40}, ActivityRole::IfCond, "m");
        const auto t = g.node("t", {200, 100, 100, 40});
        const auto e = g.edge(c, t, EdgeBranch::No);
        route_all(g);
        // One corner only: out at the condition's middle height, y 20, then down the target's
        // centre column, x 250.
        EXPECT_EQ(text_of(g.route(e)), "(100,20)(250,20)(250,100)");
    }
    {
        // With the vertical-if pragma, straight to the next condition below.
        RoutedGraph g;
        // Has to be set before route_all, which reads the graph once.
        g.graph.vertical_if = 1;
        const auto c1 = g.node("c1", {0, 0, 100, 40}, ActivityRole::IfCond, "m");
        const auto c2 = g.node("c2", {0, 100, 100, 40}, ActivityRole::IfCond, "m");
        const auto e = g.edge(c1, c2, EdgeBranch::No);
        route_all(g);
        // The middle point at y 70 stays although it lies on the line, unlike in the base route
        // for one column.
        EXPECT_EQ(text_of(g.route(e)), "(50,40)(50,70)(50,100)");
    }
    {
        // A chain not in line keeps its base route.
        RoutedGraph g;
        const auto c1 = g.node("c1", {0, 0, 100, 40}, ActivityRole::IfCond, "m");
        // The boxes are those of the first block; only the target's role and merge differ, and
        // that alone turns the side exit into a base route.
        const auto c2 = g.node("c2", {200, 100, 100, 40}, ActivityRole::IfCond, "m");
        const auto e = g.edge(c1, c2, EdgeBranch::No);
        route_all(g);
        EXPECT_EQ(text_of(g.route(e)), "(50,40)(50,70)(250,70)(250,100)");
    }
}

// The exits divide the bottom, less 10 at each end, into one part more than there are cases: 10 +
// 100 / 4 = 35, then 60 and 85. All turn at y 60, and the first keeps that point although its
// target lies straight below.
TEST(ActivityRoutes, SwitchCasesLeaveEvenlySpacedAlongTheBottom) {
    RoutedGraph g;
    const auto w = g.node("w", {0, 0, 120, 40}, ActivityRole::SwitchCond, "end");
    const auto t1 = g.node("t1", {0, 100, 70, 40});
    const auto t2 = g.node("t2", {100, 100, 100, 40});
    const auto t3 = g.node("t3", {250, 100, 100, 40});
    const auto c1 = g.edge(w, t1, EdgeBranch::Case);
    const auto c2 = g.edge(w, t2, EdgeBranch::Case);
    const auto c3 = g.edge(w, t3, EdgeBranch::Case);
    route_all(g);
    EXPECT_EQ(text_of(g.route(c1)), "(35,40)(35,60)(35,100)");
    EXPECT_EQ(text_of(g.route(c2)), "(60,40)(60,60)(150,60)(150,100)");
    EXPECT_EQ(text_of(g.route(c3)), "(85,40)(85,60)(300,60)(300,100)");

    // Too narrow to space: the exits crowd one unit.
    RoutedGraph narrow;
    // At 20 wide nothing remains between the margins, so a span of one unit from x 10 is used, and
    // two cases divide it into thirds.
    const auto n = narrow.node("w", {0, 0, 20, 40}, ActivityRole::SwitchCond);
    const auto a = narrow.edge(n, narrow.node("a", {0, 100, 20, 40}), EdgeBranch::Case);
    const auto b = narrow.edge(n, narrow.node("b", {0, 200, 20, 40}), EdgeBranch::Case);
    route_all(narrow);
    EXPECT_FLOAT_EQ(narrow.route(a).front().x, 10.0f + 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(narrow.route(b).front().x, 10.0f + 2.0f / 3.0f);
}

// An if whose branches meet in a merge 90 wide.
struct IfMerge : RoutedGraph {
    // Members are initialised in the order they are declared, which makes that order the id order.
    // Nodes must precede the edges that use them, and moving the last two edges would change the
    // tie tested below.
    std::uint32_t c = node("c", {100, 0, 100, 40}, ActivityRole::IfCond, "m");
    std::uint32_t left = node("left", {0, 100, 60, 40});
    std::uint32_t right = node("right", {200, 100, 60, 40});
    std::uint32_t m = node("m", {100, 200, 90, 20}, ActivityRole::Merge);
    std::uint32_t yes = edge(c, left, EdgeBranch::Yes);
    std::uint32_t no = edge(c, right, EdgeBranch::No);
    std::uint32_t from_right = edge(right, m);  // first in edge order
    std::uint32_t from_left = edge(left, m);
};

// Two sources divide the merge's width of 90 into thirds, entering at 130 and 160. They are
// assigned by the sources' centres from left to right and not by edge order, which keeps the two
// paths from crossing.
TEST(ActivityRoutes, MergeFanIn) {
    IfMerge g;
    route_all(g);
    // x + 30 for the source further left, x + 60 for the other, from a row
    // half a row gap above the merge.
    EXPECT_EQ(text_of(g.route(g.from_left)), "(30,140)(30,180)(130,180)(130,200)");
    EXPECT_EQ(text_of(g.route(g.from_right)), "(230,140)(230,180)(160,180)(160,200)");

    // Sources with one centre x: edge order.
    IfMerge same;
    // Moves the centre of this box to x 230, the same as that of the other source.
    same.result.nodes[same.left].x = 200;
    route_all(same);
    EXPECT_EQ(same.route(same.from_right).back().x, 130.0f);
    EXPECT_EQ(same.route(same.from_left).back().x, 160.0f);
}

// The side exit needs the space right of the condition. In the first case the lane is at 200 + 20
// = 220; in the second a box occupies that row further right, and the edge leaves from the bottom
// instead.
TEST(ActivityRoutes, NoBranchIntoItsOwnMergeLeavesBySide) {
    struct Case {
        const char* what;
        ui2::Rect yes_box;
        const char* want;
    };
    const Case cases[] = {
        {"half a column gap right of the condition", {100, 100, 100, 40},
         "(200,20)(220,20)(220,180)(133.333,180)(133.333,200)"},
        {"not when a branch stands right of it on its row", {300, 0, 100, 40},
         "(150,40)(150,180)(133.333,180)(133.333,200)"},
    };
    for (const Case& c : cases) {
        RoutedGraph g;
        const auto cond = g.node("c", {100, 0, 100, 40}, ActivityRole::IfCond, "m");
        const auto body = g.node("body", c.yes_box);
        const auto m = g.node("m", {100, 200, 100, 20}, ActivityRole::Merge);
        g.edge(cond, body, EdgeBranch::Yes);
        // Added before the body's edge on purpose. In the first case both sources have their
        // centre at x 150, so edge order gives this one the first third, 100 + 100 / 3 = 133.333.
        const auto no = g.edge(cond, m, EdgeBranch::No);
        g.edge(body, m);
        route_all(g);
        EXPECT_EQ(text_of(g.route(no)), c.want) << c.what;
    }
}

TEST(ActivityRoutes, DiamondMergeIsEnteredOnItsUpperEdges) {
    using diagram::layout::activity_routes::diamond_top_at;
    const ui2::Rect diamond{0, 200, 90, 40};
    EXPECT_FLOAT_EQ(diamond_top_at(diamond, 45), 200);  // the top corner
    EXPECT_FLOAT_EQ(diamond_top_at(diamond, 0), 220);   // the left corner
    EXPECT_FLOAT_EQ(diamond_top_at(diamond, 30), 220 - (1 - 15.0f / 45) * 20);
}

// A while loop: condition, one body node, back edge, exit below.
struct WhileLoop : RoutedGraph {
    // The condition's centre is at (50,20), the point from which the lane offsets in the record
    // are counted.
    std::uint32_t c = node("c", {0, 0, 100, 40}, ActivityRole::WhileCond);
    std::uint32_t body = node("body", {0, 100, 100, 40});
    std::uint32_t after = node("after", {0, 300, 100, 40});
    std::uint32_t in = edge(c, body, EdgeBranch::Yes);
    std::uint32_t back = edge(body, c, EdgeBranch::BackEdge);
    std::uint32_t exit = edge(c, after, EdgeBranch::No);
    ActivityLoopIndex loops;

    WhileLoop() {
        ActivityLoopRecord r;
        r.kind = ActivityBlockKind::While;
        r.condition = c;
        r.head = c;
        // Both lanes are offsets from the condition's centre column: 50 - 70 = -20 and 50 + 80 =
        // 130.
        r.left_gutter = -70;  // exit lane at x -20
        r.lane_centre = 80;   // back lane at x 130
        r.loop_bottom = 180;  // y 180
        r.block = 1;
        // The range has to take in the blocks that refs names for nodes inside the loop: 3 for the
        // body here, and 2 for the source of a break in a later test.
        r.body_first = 2;
        r.body_end = 4;
        loops.loops[c] = r;
        loops.refs[body] = {3};
    }
};

// The back path drops to the loop's bottom at 180, climbs the lane at x 130 and enters the
// condition's right side at its middle height. The exit goes down its lane to y 280, half a gap
// above the target, before turning to the target's centre.
TEST(ActivityLoopRoutes, WhileBackPathAndExit) {
    WhileLoop g;
    route_all(g, g.loops);
    EXPECT_EQ(text_of(g.route(g.back)), "(50,140)(50,180)(130,180)(130,20)(100,20)");
    EXPECT_EQ(text_of(g.route(g.exit)), "(0,20)(-20,20)(-20,280)(50,280)(50,300)");

    // A target that spans the exit lane is entered from straight above.
    WhileLoop wide;
    // The box now spans x -50 to 150, so the lane at -20 meets its top directly and no turn is
    // needed.
    wide.result.nodes[wide.after] = {{-50, 300, 200, 40}, 0};
    route_all(wide, wide.loops);
    EXPECT_EQ(text_of(wide.route(wide.exit)), "(0,20)(-20,20)(-20,300)");
}

TEST(ActivityLoopRoutes, WhileWithoutBackEdgeOrWithAMissingStepKeepsBaseRoutes) {
    WhileLoop g;
    // Only the branch mark is cleared; the edge still leads from the body to the condition, and
    // the loop record stays.
    g.graph.find_edge_mut(g.back)->ensure_activity_info().branch = EdgeBranch::None;
    route_all(g, g.loops);
    EXPECT_EQ(text_of(g.route(g.back)), "(100,120)(115,120)(115,20)(100,20)") << "no back edge: the base route";

    WhileLoop unplaced;
    const auto step = unplaced.unplaced("step");
    // The record now names a side node that has no box, so the back path cannot be drawn through
    // it.
    unplaced.loops.loops[unplaced.c].side_nodes = {step};
    const auto via = unplaced.edge(unplaced.body, step);
    route_all(unplaced, unplaced.loops);
    // Checked with contains, as route would insert an empty entry.
    EXPECT_FALSE(unplaced.result.edge_routes.contains(via));
    EXPECT_EQ(text_of(unplaced.route(unplaced.back)), "(100,120)(115,120)(115,20)(100,20)");
}

// A break turns 20 below its source and joins the exit lane only if that row lies above the exit's
// own turn at y 280. From a bottom at 140 the row is 160 and it joins; from 280 it does not, and
// the base route splits at (280 + 300) / 2 = 290.
TEST(ActivityLoopRoutes, BreaksJoinTheExitLane) {
    struct Case {
        const char* what;
        ui2::Rect source;
        const char* want;
    };
    const Case cases[] = {
        {"above the exit's lane row: joins it", {200, 100, 60, 40}, "(230,140)(230,160)(-20,160)(-20,280)(50,280)(50,300)"},
        {"not above it: keeps its route", {200, 240, 60, 40}, "(230,280)(230,290)(50,290)(50,300)"},
    };
    for (const Case& c : cases) {
        WhileLoop g;
        const auto inside = g.node("inside", c.source);
        g.loops.refs[inside] = {2};
        const auto brk = g.edge(inside, g.after, EdgeBranch::Break);
        route_all(g, g.loops);
        EXPECT_EQ(text_of(g.route(brk)), c.want) << c.what;
    }
}

TEST(ActivityLoopRoutes, RepeatBackPathClimbsTheBackLane) {
    RoutedGraph g;
    const auto head = g.node("head", {0, 0, 100, 40}, ActivityRole::RepeatEntry);
    // Centred at x 130, exactly on the back lane of 50 + 80, so the lane runs through the step:
    // one edge ends at its bottom, y 80, and the next starts at its top, y 60.
    const auto step = g.node("step", {115, 60, 30, 20});
    const auto cond = g.node("cond", {0, 100, 100, 40}, ActivityRole::RepeatCond);
    g.edge(head, cond);
    const auto up = g.edge(cond, step, EdgeBranch::BackEdge);
    const auto in = g.edge(step, head);
    ActivityLoopIndex loops;
    ActivityLoopRecord r;
    r.kind = ActivityBlockKind::Repeat;
    r.condition = cond;
    r.head = head;
    r.side_nodes = {step};
    r.lane_centre = 80;
    loops.loops[cond] = r;
    route_all(g, loops);
    EXPECT_EQ(text_of(g.route(up)), "(100,120)(130,120)(130,80)");
    EXPECT_EQ(text_of(g.route(in)), "(130,60)(130,20)(100,20)");
}

// Blocks fall as ids rise, from 99 down to 60, so visiting by id would fail here. No two blocks
// are equal, which is why the strict comparison can hold.
TEST(ActivityLoopRoutes, RecordsAreVisitedInBlockOrder) {
    ActivityLoopIndex loops;
    for (std::uint32_t id = 1; id <= 40; ++id) {
        ActivityLoopRecord r;
        r.condition = id;
        r.block = static_cast<std::int32_t>(100 - id);
        loops.loops[id] = r;
    }
    const auto order = diagram::layout::activity_routes::loops_in_block_order(loops);
    ASSERT_EQ(order.size(), 40u);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1]->block, order[i]->block);
}

}  // namespace

namespace {

TEST(ActivityRoutes, BarEdgesTakeStrutsThatMeetTheBar) {
    RoutedGraph g;
    const auto a = g.node("a", {0, 50, 100, 40});
    const auto join = g.node("join", {0, 150, 300, 10}, ActivityRole::Join);
    const auto aside = g.node("aside", {400, 250, 100, 40});
    // The Join role alone does not make a bar, because node creates rectangles; the shape has to
    // be set as well.
    g.graph.find_node_mut(join)->shape = ::model::NodeShape::Bar;
    const auto in = g.edge(a, join);
    const auto out = g.edge(join, aside);
    route_all(g);
    // The source's centre column, x 50, falls inside the bar's 0 to 300, so one upright line
    // reaches its top edge.
    EXPECT_EQ(text_of(g.route(in)), "(50,90)(50,150)");
    // A strut at x 450 would start beside the bar: the split route stays.
    EXPECT_EQ(text_of(g.route(out)), "(150,155)(150,205)(450,205)(450,250)");
}

}  // namespace
