/*
 * Exercises seating, the step that decides where along a node's side each edge end sits. The flow
 * under test starts with the free straight windows of planned edges, turns plans, windows and side
 * options into seats grouped by node side, and solves those groups into a sorted table of
 * positions. Tests of the early steps read a small two-rank scene, while the solver tests assemble
 * their layout by hand and so do not depend on scanning or collection. The solver also reads and
 * updates a memory of windows and seat bounds, which some tests fill beforehand and others inspect
 * afterwards. Expected positions are exact numbers that follow from the shared configuration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lumaret/router/seating.hpp"

namespace lumaret::router {
namespace {

// Serves as the open end of a one-sided seat bound, which makes that bound infinitely wide when
// bounds are compared by width.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The window state of an edge remembered without a window.
const std::optional<std::optional<Span>> kNoWindow{std::in_place};

// The expected numbers below are worked out from these values: obstacles grow by 10, sides lose 5
// at each corner, and neighbouring seats stay 12 apart. Changing one of them invalidates the
// positions in many tests.
Config seat_config() {
    Config config;
    config.clearance = 10.0f;
    config.clearance_slack = 0.0;
    config.seat_corner_margin = 5.0;
    config.seat_scan_step = 1.0;
    config.track_spacing = 12.0;
    return config;
}

// Ranks 0 and 1 along y: band 0..40, channel 40..100, band 100..140.
Scene two_rank_scene(std::vector<SceneNode> nodes) {
    Scene scene;
    scene.nodes = std::move(nodes);
    SceneStructure st;
    st.bands = {{0, 0, 0, 0, 40}, {0, 0, 1, 100, 140}};
    st.channels = {{0, 0, 0, 40, 100}};
    // The rank depends on the top edge alone, so a box placed inside the channel, say from y 60 to
    // 80, is filed under rank 1 although it does not lie in that band.
    for (const SceneNode& n : scene.nodes) st.ranks.push_back({n.id, 0, 0, n.box.y0 < 50 ? 0 : 1});
    scene.structure = st;
    return scene;
}

// Builds a plan that leaves the source downwards and enters the target from above through the one
// channel of the two-rank scene. With no columns the edge is a candidate for a straight run; tests
// that need other sides overwrite them afterwards.
ChainPlan plan(std::uint32_t edge, std::uint32_t source, std::uint32_t target, std::vector<double> columns = {}) {
    ChainPlan p;
    p.edge = edge;
    p.source = source;
    p.target = target;
    p.crossings = std::move(columns);
    p.channel_spans = {{40, 100}};
    p.source_side = Side::Bottom;
    p.target_side = Side::Top;
    return p;
}

TEST(SeatingTest, TablesAnswerOnlyForTheirKeys) {
    // The entries are given out of order on purpose: the constructor has to sort them by edge
    // before lookups can work, which the check on the front entry confirms.
    const WindowTable windows({{9, Span{1, 2}}, {3, std::nullopt}, {5, Span{4, 8}}});
    EXPECT_EQ(windows.entries.front().edge, 3u);
    EXPECT_EQ(windows.find(5), (Span{4, 8}));
    // Edge 3 is stored without a window and edge 4 is not stored at all, yet both lookups give the
    // same empty answer. A caller that must tell the two apart has to look at the entries.
    EXPECT_EQ(windows.find(3), std::nullopt);
    EXPECT_EQ(windows.find(4), std::nullopt);
    EXPECT_EQ(windows.find(10), std::nullopt);
    EXPECT_EQ(WindowTable().find(0), std::nullopt);

    const SeatTable seats({{7, SeatEnd::Source, 1.5}, {2, SeatEnd::Source, 3.25}, {7, SeatEnd::Target, 9.0}});
    EXPECT_EQ(seats.position(7, SeatEnd::Source), 1.5);
    EXPECT_EQ(seats.position(7, SeatEnd::Target), 9.0);
    EXPECT_EQ(seats.position(2, SeatEnd::Source), 3.25);
    // A miss never reads a neighbour's entry or past the end.
    EXPECT_EQ(seats.position(2, SeatEnd::Target), std::nullopt);
    // Edge 5 falls between the stored edges 2 and 7, and edge 8 falls after the last one, so both
    // ways a sorted search can miss are covered.
    EXPECT_EQ(seats.position(5, SeatEnd::Source), std::nullopt);
    EXPECT_EQ(seats.position(8, SeatEnd::Target), std::nullopt);
    EXPECT_EQ(SeatTable().position(0, SeatEnd::Target), std::nullopt);
}

TEST(SeatingTest, WindowsAreTheWidestFreeStraightRun) {
    const Box upper{0, 0, 100, 40};
    const Box lower{0, 100, 100, 140};
    struct Case {
        std::string name;
        Box target;
        std::vector<Box> others;
        std::vector<double> columns;
        std::optional<Span> window;
    };
    // The shared stretch 0..100 less 5 at each end gives 5..95. A box at x 20..30 grows by the
    // clearance to 10..40, leaving 5..10 and 40..95, of which the second is wider. A box at 40..60
    // blocks 30..70 and leaves two stretches of 25, so the tie rule decides. An overlap of 90..100
    // shrinks to the single point 95, which still counts as a window; 92..100 would shrink to
    // 97..95 and does not.
    const std::vector<Case> cases = {
        {"facing sides less the margins", lower, {}, {}, Span{5, 95}},
        {"overlap of exactly twice the margin", {90, 100, 190, 140}, {}, {}, Span{95, 95}},
        {"overlap short of twice the margin", {92, 100, 192, 140}, {}, {}, std::nullopt},
        {"a box in the channel keeps the wider stretch", lower, {{20, 60, 30, 80}}, {}, Span{40, 95}},
        {"equal stretches keep the lower", lower, {{40, 60, 60, 80}}, {}, Span{5, 30}},
        {"a box beyond the gap never blocks", lower, {{40, 200, 60, 220}}, {}, Span{5, 95}},
        {"a box blocking the whole overlap", lower, {{-20, 60, 120, 80}}, {}, std::nullopt},
        {"a plan with columns has none", lower, {}, {50}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<SceneNode> nodes = {{1, upper}, {2, c.target}};
        // Nodes 1 and 2 are the ends of the edge, so obstacles are numbered from 3 to keep ids
        // unique.
        std::uint32_t id = 3;
        for (const Box& b : c.others) nodes.push_back({id++, b});
        const Scene scene = two_rank_scene(nodes);
        SeatingWorkspace workspace;
        workspace.plans = {plan(10, 1, 2, c.columns)};
        const WindowTable table = scan_windows(scene, workspace, seat_config());
        // A plan without a window still gets its entry, so the table has one entry here even where
        // the expected window is empty.
        ASSERT_EQ(table.entries.size(), 1u) << c.name;
        EXPECT_EQ(table.entries[0].window, c.window) << c.name;
    }
}

TEST(SeatingTest, WindowsOfMissingNodesAndEmptyWorkspaces) {
    const Scene scene = two_rank_scene({{1, Box{0, 0, 100, 40}}});
    SeatingWorkspace workspace;
    EXPECT_TRUE(scan_windows(scene, workspace, seat_config()).entries.empty());
    // Node 77 is not in the scene, once as target and once as source. Both plans must still yield
    // an entry, and the descending edge order shows that the result is sorted.
    workspace.plans = {plan(4, 1, 77), plan(3, 77, 1)};
    const WindowTable table = scan_windows(scene, workspace, seat_config());
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].edge, 3u);
    EXPECT_EQ(table.find(3), std::nullopt);
    EXPECT_EQ(table.find(4), std::nullopt);
}

TEST(SeatingTest, WorkspaceOrdersRoutedEdgesFirstAndKeepsTheFirstRoute) {
    Scene scene = two_rank_scene({{1, Box{0, 0, 100, 40}}, {2, Box{0, 100, 100, 140}}});
    scene.edges = {{5, 1, 2, 0, 0, {}, {}}, {6, 1, 2, 0, 0, {}, {}}, {7, 2, 1, 0, 0, {}, {}}};
    std::vector<EdgeReport> reports(3);
    // Only edge 6 has a route, and its report comes second, so finding it at the front of the
    // order proves that it was moved there and did not merely keep its place.
    reports[0].edge = 5;
    reports[0].kind = RouteKind::astar_no_route;
    reports[1].edge = 6;
    reports[1].kind = RouteKind::ladder;
    reports[2].edge = 7;
    reports[2].kind = RouteKind::unseated;
    // Edge 6 appears twice. The first route wins, and its middle point at y 70 lies on the line
    // between its neighbours, so normalising removes it and leaves two points.
    const std::vector<EdgeRoute> routes = {{6, {{50, 40}, {50, 70}, {50, 100}}}, {6, {{10, 40}, {10, 100}}}};
    const SeatingWorkspace w = build_seating_workspace(scene, seat_config(), reports, routes);
    EXPECT_EQ(w.edge_order, (std::vector<std::uint32_t>{6, 5, 7}));
    ASSERT_EQ(w.prior_routes.size(), 1u);
    EXPECT_EQ(w.prior_routes.at(6), (std::vector<PointD>{{50, 40}, {50, 100}}));  // normalised
    ASSERT_EQ(w.plans.size(), 3u);
    EXPECT_EQ(w.plans[0].edge, 6u);
    EXPECT_EQ(w.windows.find(6), (Span{5, 95}));
    EXPECT_EQ(w.obstacles.rectangles.size(), 2u);

    // The scene still holds three edges, but without reports and routes none of them is planned.
    const SeatingWorkspace empty = build_seating_workspace(scene, seat_config(), {}, {});
    EXPECT_TRUE(empty.edge_order.empty());
    EXPECT_TRUE(empty.plans.empty());
    EXPECT_TRUE(empty.windows.entries.empty());
}

TEST(SeatingTest, SeatsStartFromColumnsWindowsOptionsOrTheOtherNode) {
    const Scene scene = two_rank_scene({{1, Box{0, 0, 100, 40}}, {2, Box{200, 100, 260, 140}}});
    // Edge 8 has a window as well as a side option, which tests precedence: the option wins and
    // the window must not reach the pair.
    const WindowTable windows({{6, Span{10, 50}}, {8, Span{10, 50}}});
    SideOptionList options;
    SideOption forced;
    forced.chain_id = 8;
    forced.source_side = Side::Bottom;
    forced.target_side = Side::Left;
    // The four numbers are the order key, the preferred position and the two ends of the allowed
    // span. The key 150 may lie outside the side because it only ranks the seat among its
    // neighbours.
    forced.source_end = {150, 95, 5, 95};
    forced.target_end = {55, 120, 105, 135};
    insert_side_option(options, forced);
    // The plans are shuffled, while seats are expected by ascending edge with source before
    // target. Edge 5 therefore owns seats 0 and 1, and edge 8 owns seats 6 and 7.
    std::vector<ChainPlan> plans = {plan(8, 1, 2), plan(6, 1, 2), plan(5, 1, 2, {30, 60}), plan(7, 1, 2),
                                    plan(9, 1, 99)};
    plans[0].target_side = Side::Left;
    const SeatLayout layout = collect_seats(scene, plans, windows, options);

    struct Expect {
        std::uint32_t edge;
        SeatEnd end;
        double order_key, preferred;
        std::uint8_t pinned, optioned;
    };
    // Edge 7 has no column, window or option, so each end wishes for the centre of the opposite
    // node: 230 for the source and 50 for the target. The wish 230 lies beyond node 1's side
    // 0..100 and is left unclamped at this stage.
    const std::vector<Expect> expected = {
        {5, SeatEnd::Source, 30, 30, 1, 0}, {5, SeatEnd::Target, 60, 60, 1, 0},    // columns
        {6, SeatEnd::Source, 30, 30, 0, 0}, {6, SeatEnd::Target, 30, 30, 0, 0},    // window middle
        {7, SeatEnd::Source, 230, 230, 0, 0}, {7, SeatEnd::Target, 50, 50, 0, 0},  // other node's centre
        {8, SeatEnd::Source, 150, 95, 0, 1}, {8, SeatEnd::Target, 55, 120, 0, 1},  // option
    };
    ASSERT_EQ(layout.seats.size(), expected.size());  // node 99 is missing: no seats
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ChainSeat& s = layout.seats[i];
        const Expect& e = expected[i];
        EXPECT_EQ(s.edge, e.edge) << i;
        EXPECT_EQ(s.end, e.end) << i;
        EXPECT_EQ(s.order_key, e.order_key) << i;
        EXPECT_EQ(s.preferred, e.preferred) << i;
        EXPECT_EQ(s.pinned, e.pinned) << i;
        EXPECT_EQ(s.optioned, e.optioned) << i;
    }
    EXPECT_EQ(layout.seats[7].option_span, (Span{105, 135}));
    // One entry per pair in edge order 5, 6, 7, 8. Only edge 6 keeps a window.
    EXPECT_EQ(layout.pair_windows,
              (std::vector<std::optional<Span>>{std::nullopt, Span{10, 50}, std::nullopt, std::nullopt}));
    ASSERT_EQ(layout.pairs.size(), 4u);
    EXPECT_EQ(layout.pairs[3], (SeatPair{6, 7}));

    // Node 1 Bottom, node 2 Top, node 2 Left (the option's side).
    ASSERT_EQ(layout.groups.size(), 3u);
    // The span is the whole side; the corner margin has not been taken off yet.
    EXPECT_EQ(layout.groups[0].span, (Span{0, 100}));
    // The numbers are indices into the seat list. Seats 0 and 2 share the key 30, so the lower
    // edge goes first.
    EXPECT_EQ(layout.groups[0].seats, (std::vector<std::uint64_t>{0, 2, 6, 4}));  // 30, 30, 150, 230
    EXPECT_EQ(layout.groups[1].seats, (std::vector<std::uint64_t>{3, 5, 1}));     // 30, 50, 60
    EXPECT_EQ(layout.groups[2].side, Side::Left);
    // Left is a vertical side, so its span runs along y.
    EXPECT_EQ(layout.groups[2].span, (Span{100, 140}));
}

TEST(SeatingTest, EveryNodeSideOfAManyNodeSceneGetsOneGroupInFirstSeenOrder) {
    // 24 nodes over 24: edge e runs from top node e % 24 to bottom node (e * 7) % 24.
    std::vector<SceneNode> nodes;
    for (std::uint32_t i = 0; i < 24; ++i) {
        nodes.push_back({i, Box{float(100 * i), 0, float(100 * i + 80), 40}});
        nodes.push_back({1000 + i, Box{float(100 * i), 100, float(100 * i + 80), 140}});
    }
    const Scene scene = two_rank_scene(nodes);
    std::vector<ChainPlan> plans;
    // Since 7 and 24 share no factor, the targets of any 24 consecutive edges are all different.
    // Sixty edges thus reach all 24 upper and all 24 lower nodes, giving 48 sides and 120 seats.
    for (std::uint32_t e = 0; e < 60; ++e) plans.push_back(plan(e, e % 24, 1000 + (e * 7) % 24));
    const SeatLayout layout = collect_seats(scene, plans, {}, {});

    ASSERT_EQ(layout.seats.size(), 120u);
    ASSERT_EQ(layout.groups.size(), 48u);
    // A plain linear search builds the reference order, independent of whatever lookup the
    // collection uses.
    std::vector<std::pair<std::uint32_t, Side>> first_seen;
    for (const ChainSeat& seat : layout.seats)
        if (std::find(first_seen.begin(), first_seen.end(), std::make_pair(seat.node, seat.side)) == first_seen.end())
            first_seen.emplace_back(seat.node, seat.side);
    std::size_t seated = 0;
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        const SeatGroup& group = layout.groups[g];
        EXPECT_EQ(std::make_pair(group.node, group.side), first_seen[g]) << g;
        for (const std::uint64_t s : group.seats) {
            EXPECT_EQ(layout.seats[s].node, group.node) << g;
            EXPECT_EQ(layout.seats[s].side, group.side) << g;
        }
        seated += group.seats.size();
    }
    // The loop only shows that listed seats sit in the right group; this total also catches a seat
    // that was left out.
    EXPECT_EQ(seated, layout.seats.size());
}

TEST(SeatingTest, SeatsOfOneSideOrderByKeyThenEdgeThenEndWithNaNLast) {
    const Scene scene = two_rank_scene({{1, Box{0, 0, 100, 40}}, {2, Box{0, 100, 100, 140}}});
    // A single column supplies the key of both ends. NaN compares false with every number, so a
    // plain less-than would not give a valid sort order; the seat of edge 2 has to be put last
    // explicitly.
    std::vector<ChainPlan> plans = {plan(4, 1, 2, {20}), plan(3, 1, 2, {20}), plan(2, 1, 2, {std::nan("")}),
                                    plan(1, 1, 1, {20})};
    plans[3].target_side = Side::Bottom;  // both ends on node 1's bottom
    const SeatLayout layout = collect_seats(scene, plans, {}, {});
    ASSERT_FALSE(layout.groups.empty());
    std::vector<std::pair<std::uint32_t, SeatEnd>> order;
    for (const std::uint64_t s : layout.groups[0].seats) order.push_back({layout.seats[s].edge, layout.seats[s].end});
    // Keys tie at 20 for edges 1, 3 and 4, so the edge number decides. Edge 1 has both ends on
    // this side, and there the target goes before the source.
    const std::vector<std::pair<std::uint32_t, SeatEnd>> expected = {
        {1, SeatEnd::Target}, {1, SeatEnd::Source}, {3, SeatEnd::Source}, {4, SeatEnd::Source}, {2, SeatEnd::Source}};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(collect_seats(scene, {}, {}, {}).seats.empty());
}

TEST(SeatingTest, PlaceOrderedFitsUnderTheGapAndBounds) {
    struct Case {
        std::string name;
        std::vector<double> lows, highs, weights, wanted;
        double gap;
        std::vector<double> positions;
        std::uint8_t feasible;
    };
    // Empty weights mean equal weights. Wishes 50 and 50 with gap 12 become 50 and 38 once the gap
    // is subtracted, average to 44, and spread back to 44 and 56. Wishes 10 and 20 pool to 9 and
    // 21; the low bound then lifts the second to 50, while the first stays at 9. In the last case
    // 3 and 4 pool to -2.5 and 9.5, and clamping to 0..5 gives 0 and 5 with the gap broken, hence
    // not feasible.
    const std::vector<Case> cases = {
        {"one seat clamps", {5}, {95}, {}, {200}, 12, {95}, 1},
        {"equal wishes centre on them", {0, 0}, {100, 100}, {}, {50, 50}, 12, {44, 56}, 1},
        {"two ordered wishes stay", {0, 0}, {100, 100}, {}, {10, 40}, 12, {10, 40}, 1},
        {"two pressed against the high end", {0, 0}, {30, 30}, {}, {30, 30}, 12, {18, 30}, 1},
        {"pooled, then a low bound lifts the second", {0, 50}, {100, 100}, {}, {10, 20}, 12, {9, 50}, 1},
        {"ordered wishes stay", {0, 0, 0}, {100, 100, 100}, {}, {10, 40, 90}, 12, {10, 40, 90}, 1},
        {"the envelopes press a crowd inside", {0, 0, 0}, {30, 30, 30}, {}, {30, 30, 30}, 12, {6, 18, 30}, 1},
        {"a feasible crowd at the high end", {0, 0, 0}, {30, 30, 30}, {}, {30, 30, 30}, 10, {10, 20, 30}, 1},
        {"infeasible clamps the gapped fit", {0, 0}, {5, 5}, {}, {3, 4}, 12, {0, 5}, 0},
    };
    for (const Case& c : cases) {
        PlacementWork work;
        Placement placement;
        // A leftover value in the output must be replaced, not appended to.
        placement.positions = {-1};
        place_ordered_into(c.lows, c.highs, c.weights, c.wanted, work, placement, c.gap);
        EXPECT_EQ(placement.feasible, c.feasible) << c.name;
        ASSERT_EQ(placement.positions.size(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_NEAR(placement.positions[i], c.positions[i], 1e-9) << c.name << " " << i;
    }
    // A heavy seat pulls the pooled block toward its wish.
    PlacementWork work;
    Placement placement;
    // With the gap removed the wishes are 90 and 78, and their mean weighted 50 to 1 is about
    // 89.76 instead of 84.
    place_ordered_into({0, 0}, {300, 300}, {50, 1}, {90, 90}, work, placement, 12);
    EXPECT_NEAR(placement.positions[0], (50.0 * 90 + 78) / 51, 1e-9);
    EXPECT_NEAR(placement.positions[1], placement.positions[0] + 12, 1e-9);
}

// One group per entry of sides; seats are given as (group, edge, end).
struct LayoutBuilder {
    SeatLayout layout;

    // The group must exist already, since its node and side are copied into the seat. Seats join
    // the group in call order and nothing sorts them, so callers add them by rising key or sort
    // afterwards. The returned index is what pairs refer to.
    std::uint64_t seat(std::size_t group, std::uint32_t edge, SeatEnd end, double key, double preferred) {
        ChainSeat s;
        s.edge = edge;
        s.end = end;
        s.node = layout.groups[group].node;
        s.side = layout.groups[group].side;
        s.order_key = key;
        s.preferred = preferred;
        layout.seats.push_back(s);
        layout.groups[group].seats.push_back(layout.seats.size() - 1);
        return layout.seats.size() - 1;
    }
    void group(std::uint32_t node, Span span) { layout.groups.push_back({node, Side::Bottom, span, {}}); }
    // Grows both lists together, because a window belongs to the pair at the same index.
    void pair(std::uint64_t s, std::uint64_t t, std::optional<Span> window = std::nullopt) {
        layout.pairs.push_back({s, t});
        layout.pair_windows.push_back(window);
    }
};

// A missing seat fails the expectation and yields NaN, so later comparisons fail too, without an
// exception ending the test.
double at(const SeatTable& table, std::uint32_t edge, SeatEnd end) {
    const std::optional<double> p = table.position(edge, end);
    EXPECT_TRUE(p.has_value()) << edge;
    return p.value_or(std::nan(""));
}

TEST(SeatingTest, SidesSpreadTheirSeatsWithAShrinkingCornerMargin) {
    Config config = seat_config();
    // The margin is raised to 6 so that the short side of 30 cannot afford it for three seats,
    // while the side of 300 can.
    config.seat_corner_margin = 6.0;
    LayoutBuilder b;
    b.group(1, {0, 30});
    b.group(2, {0, 300});
    for (std::uint32_t e = 1; e <= 3; ++e)
        b.pair(b.seat(0, e, SeatEnd::Source, 15, 15), b.seat(1, e, SeatEnd::Target, 100 * e, 100 * e));
    SeatMemory memory;
    const SeatTable table = solve_seats(b.layout, memory, config);
    // 30 / (2 x 3) = 5 < 6: margin 5, pitch (30 - 10) / 2 = 10.
    EXPECT_EQ(at(table, 1, SeatEnd::Source), 5.0);
    EXPECT_EQ(at(table, 2, SeatEnd::Source), 15.0);
    EXPECT_EQ(at(table, 3, SeatEnd::Source), 25.0);
    EXPECT_EQ(at(table, 3, SeatEnd::Target), 294.0);  // clamped to the side less the margin
    // Every edge's window state is remembered, here none.
    for (std::uint32_t e = 1; e <= 3; ++e) EXPECT_EQ(remembered_window(memory, e), kNoWindow) << e;
    EXPECT_TRUE(solve_seats({}, memory, config).entries.empty());
    // A layout whose indices point past its seats is refused, not read.
    SeatLayout broken = b.layout;
    // The layout has six seats, so 99 here, like 42 in the group below, points past the end.
    broken.pairs.push_back({0, 99});
    EXPECT_TRUE(solve_seats(broken, memory, config).entries.empty());
    broken = b.layout;
    broken.groups[0].seats.push_back(42);
    EXPECT_TRUE(solve_seats(broken, memory, config).entries.empty());
}

TEST(SeatingTest, TheSeatTableIsOrderedWhateverOrderTheSeatsComeIn) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> edges;  // one pair per edge, in layout order
        bool target_first;                 // the target seat is made before the source seat
    };
    const std::vector<Case> cases = {
        {"ascending", {1, 2, 5}, false},
        {"descending", {5, 2, 1}, false},
        {"targets first", {1, 2, 5}, true},
        {"shuffled", {2, 5, 1}, true},
    };
    const Config config = seat_config();
    for (const Case& c : cases) {
        LayoutBuilder b;
        b.group(1, {0, 300});
        b.group(2, {0, 300});
        for (const std::uint32_t e : c.edges) {
            // Seats of different edges are at least 40 apart and well inside the side, so the
            // solver has no reason to move them. The target wish is offset by 1 so that swapped
            // ends would show up.
            const double x = 40.0 * e;
            if (c.target_first) {
                // C++ does not fix the order in which function arguments are evaluated, so a local
                // variable forces which of the two seats is created first.
                const std::uint64_t t = b.seat(1, e, SeatEnd::Target, x + 1, x + 1);
                b.pair(b.seat(0, e, SeatEnd::Source, x, x), t);
            } else {
                const std::uint64_t s = b.seat(0, e, SeatEnd::Source, x, x);
                b.pair(s, b.seat(1, e, SeatEnd::Target, x + 1, x + 1));
            }
        }
        // Sides in order, as seat collection leaves them.
        for (SeatGroup& g : b.layout.groups)
            std::sort(g.seats.begin(), g.seats.end(), [&](std::uint64_t x, std::uint64_t y) {
                return b.layout.seats[x].order_key < b.layout.seats[y].order_key;
            });
        SeatMemory memory;
        const SeatTable table = solve_seats(b.layout, memory, config);
        ASSERT_EQ(table.entries.size(), 2 * c.edges.size()) << c.name;
        for (std::size_t i = 1; i < table.entries.size(); ++i) {
            const SeatTableEntry& p = table.entries[i - 1];
            const SeatTableEntry& q = table.entries[i];
            // Within an edge the target entry precedes the source entry, the reverse of the order
            // in which collection lists seats.
            EXPECT_TRUE(p.edge < q.edge || (p.edge == q.edge && p.end == SeatEnd::Target && q.end == SeatEnd::Source))
                << c.name << " " << i;
        }
        for (const std::uint32_t e : c.edges) {
            EXPECT_EQ(at(table, e, SeatEnd::Source), 40.0 * e) << c.name;
            EXPECT_EQ(at(table, e, SeatEnd::Target), 40.0 * e + 1) << c.name;
        }
    }
}

TEST(SeatingTest, APinnedSeatOutsideItsSideWeighsAsAnyOther) {
    const Config config = seat_config();
    // The preferred position is 90 in both rounds; only the order key changes. This shows that the
    // key decides whether the pinned seat counts as outside its side 0..300.
    for (const double key : {90.0, 400.0}) {
        LayoutBuilder b;
        b.group(1, {0, 300});
        b.group(2, {0, 300});
        b.group(3, {0, 300});
        const std::uint64_t pinned = b.seat(0, 1, SeatEnd::Source, key, 90);
        b.layout.seats[pinned].pinned = 1;
        b.pair(pinned, b.seat(1, 1, SeatEnd::Target, 90, 90));
        // The key 500 keeps this seat behind the pinned one in either round, and its partner sits
        // on a side of its own, so only the shared side affects the result.
        b.pair(b.seat(0, 2, SeatEnd::Source, 500, 90), b.seat(2, 2, SeatEnd::Target, 90, 90));
        SeatMemory memory;
        const SeatTable table = solve_seats(b.layout, memory, config);
        // Both seats wish for 90. With weight 50 the pinned seat barely yields, to about 89.76;
        // with equal weights 90 and 78 average to 84.
        const double expected = key == 90.0 ? (50.0 * 90 + 78) / 51 : 84.0;
        EXPECT_NEAR(at(table, 1, SeatEnd::Source), round_hundredths(expected), 1e-9) << key;
    }
}

TEST(SeatingTest, ACrowdedSideDropsItsNarrowestWindowThenItsNarrowestBound) {
    const Config config = seat_config();
    {
        LayoutBuilder b;
        b.group(1, {0, 100});
        b.group(2, {0, 100});
        // Both windows lie within 40..50, so the seats could be at most 10 apart where 12 is
        // needed. Edge 1 has the narrower window, 2 against 10, and loses it.
        b.pair(b.seat(0, 1, SeatEnd::Source, 41, 41), b.seat(1, 1, SeatEnd::Target, 41, 41), Span{40, 42});
        b.pair(b.seat(0, 2, SeatEnd::Source, 45, 45), b.seat(1, 2, SeatEnd::Target, 45, 45), Span{40, 50});
        SeatMemory memory;
        const SeatTable table = solve_seats(b.layout, memory, config);
        EXPECT_EQ(memory.windows_dropped_by_face, (std::set<std::uint32_t>{1}));
        EXPECT_EQ(remembered_window(memory, 1), kNoWindow);
        EXPECT_EQ(remembered_window(memory, 2), std::optional<Span>(Span{40, 50}));
        const double s2 = at(table, 2, SeatEnd::Source);
        EXPECT_EQ(s2, at(table, 2, SeatEnd::Target));
        EXPECT_GE(s2, 40.0);
        EXPECT_LE(s2, 50.0);
        // Each position is rounded to hundredths and can move by 0.005, so the distance may fall
        // short of the pitch by up to 0.01.
        EXPECT_GE(s2 - at(table, 1, SeatEnd::Source), 12.0 - 0.01);
    }
    {
        LayoutBuilder b;
        b.group(1, {0, 100});
        b.group(2, {0, 100});
        b.group(3, {0, 100});
        b.pair(b.seat(0, 1, SeatEnd::Source, 50, 50), b.seat(1, 1, SeatEnd::Target, 50, 50));
        b.pair(b.seat(0, 2, SeatEnd::Source, 55, 55), b.seat(2, 2, SeatEnd::Target, 55, 55));
        SeatMemory memory;
        // Edge 1 is held at 50 and edge 2 may not pass 55, which leaves room for a distance of 5
        // only. The zero-width bound is the narrowest, so it is erased from memory and counted,
        // while the half-open one survives.
        memory.lanes.seat_ranges[{1, 1}] = {50, 50};
        memory.lanes.seat_ranges[{2, 1}] = {-kInf, 55};
        const SeatTable table = solve_seats(b.layout, memory, config);
        EXPECT_EQ(memory.seat_bounds_dropped, 1u);
        EXPECT_EQ(memory.lanes.seat_ranges.count({1, 1}), 0u);
        EXPECT_EQ(memory.lanes.seat_ranges.count({2, 1}), 1u);
        EXPECT_LE(at(table, 2, SeatEnd::Source), 55.0);
        EXPECT_GE(at(table, 2, SeatEnd::Source) - at(table, 1, SeatEnd::Source), 12.0 - 0.01);
    }
    {
        // Nothing to relax: the clamped wishes stand, closer than the pitch.
        LayoutBuilder b;
        b.group(1, {0, 100});
        b.group(2, {0, 100});
        b.group(3, {0, 100});
        for (std::uint32_t e = 1; e <= 2; ++e) {
            const std::uint64_t s = b.seat(0, e, SeatEnd::Source, e, 50);
            b.layout.seats[s].optioned = 1;
            // Option spans are not among the things the solver may give up, so two seats confined
            // to the same point stay there.
            b.layout.seats[s].option_span = {50, 50};
            b.pair(s, b.seat(e, e, SeatEnd::Target, 50, 50));
        }
        SeatMemory memory;
        const SeatTable table = solve_seats(b.layout, memory, config);
        EXPECT_EQ(at(table, 1, SeatEnd::Source), 50.0);
        EXPECT_EQ(at(table, 2, SeatEnd::Source), 50.0);
    }
}

TEST(SeatingTest, StraightPairsAlignAndPositionsRoundToHundredths) {
    // With alignment the ends at 40 and 43 meet at their mean 41.5; with zero passes each keeps
    // its own wish. The window is remembered in both cases.
    for (const std::uint32_t passes : {12u, 0u}) {
        Config config = seat_config();
        config.seat_align_passes = passes;
        LayoutBuilder b;
        b.group(1, {0, 100});
        b.group(2, {0, 100});
        b.pair(b.seat(0, 1, SeatEnd::Source, 40, 40), b.seat(1, 1, SeatEnd::Target, 43, 43), Span{0, 100});
        SeatMemory memory;
        const SeatTable table = solve_seats(b.layout, memory, config);
        EXPECT_EQ(at(table, 1, SeatEnd::Source), passes ? 41.5 : 40.0) << passes;
        EXPECT_EQ(at(table, 1, SeatEnd::Target), passes ? 41.5 : 43.0) << passes;
        EXPECT_EQ(remembered_window(memory, 1), std::optional<Span>(Span{0, 100})) << passes;
    }
    // The two wishes lie just either side of 12.345, which avoids an exact tie whose result would
    // depend on binary representation.
    const std::vector<std::pair<double, double>> rounding = {{12.3449, 12.34}, {12.3451, 12.35}};
    for (const auto& [wish, stored] : rounding) {
        LayoutBuilder b;
        b.group(1, {0, 100});
        b.group(2, {0, 100});
        b.pair(b.seat(0, 1, SeatEnd::Source, wish, wish), b.seat(1, 1, SeatEnd::Target, 50, 50));
        SeatMemory memory;
        EXPECT_EQ(at(solve_seats(b.layout, memory, seat_config()), 1, SeatEnd::Source), stored) << wish;
    }
}

TEST(SeatingTest, AnEmptiedWindowInMemoryStartsTheSeatsFromTheirKeys) {
    LayoutBuilder b;
    b.group(1, {0, 100});
    b.group(2, {0, 100});
    b.pair(b.seat(0, 1, SeatEnd::Source, 70, 40), b.seat(1, 1, SeatEnd::Target, 70, 40), Span{30, 50});
    SeatMemory memory;
    // This records that the edge has lost its window, which overrides the 30..50 given in the
    // layout. Both seats then start from the key 70 instead of the preferred 40, and 70 would be
    // out of reach if the window still applied.
    remember_window(memory, 1, std::nullopt);
    const SeatTable table = solve_seats(b.layout, memory, seat_config());
    EXPECT_EQ(at(table, 1, SeatEnd::Source), 70.0);
    EXPECT_EQ(at(table, 1, SeatEnd::Target), 70.0);
}

}  // namespace
}  // namespace lumaret::router
