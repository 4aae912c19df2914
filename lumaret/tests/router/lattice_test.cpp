/*
 * Builds lattices from small scenes and seed coordinates, then checks their lines, their open-edge
 * flags and the two views laid over them. A test lists boxes and seeds, build() turns them into a
 * Lattice, and LatticeLadderGeometry and LatticeSearchSpace then snap points, walk runs and list
 * neighbours on it. Both views are constructed from a pointer, so the lattice has to outlive them.
 * Expected coordinates are compared as exact floats, which works because values within 0.001 of
 * each other collapse to one of the given values and not to an average.
 */
#include "lumaret/router/lattice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace lumaret::router;

// Ids count up from 1 in box order, so no id repeats, and the scene carries neither edges nor a
// structure.
Scene scene_of(std::vector<Box> boxes) {
    Scene scene;
    std::uint32_t id = 1;
    for (const Box& b : boxes) scene.nodes.push_back({id++, b});
    return scene;
}

Config clearance(float c) {
    Config config;
    config.clearance = c;
    return config;
}

// Owns the four coordinate lists of a build. The object handed to build(), even the default
// argument, lives until the whole call has ended, so what view() returns stays usable while the
// lattice is built.
struct Seeds {
    std::vector<float> tip_xs, tip_ys, seat_xs, seat_ys;
    LatticeSeeds view() const { return {tip_xs, tip_ys, seat_xs, seat_ys}; }
};

Lattice build(const Scene& scene, const Config& config, const Seeds& seeds = {}) {
    return build_lattice(scene, config, seeds.view());
}

// The flags come in pairs, one pair per node in row-major order, and the first of a pair is the
// edge to the next column. With 4 columns, column 1 of row 2 is node 9 and its pair sits at 18 and
// 19.
bool horizontal_open(const Lattice& lat, std::uint32_t col, std::uint32_t row) {
    return lat.open[2 * (row * lat.ncols() + col)] != 0;
}

// The second flag of the pair is the edge to the next row, hence the + 1.
bool vertical_open(const Lattice& lat, std::uint32_t col, std::uint32_t row) {
    return lat.open[2 * (row * lat.ncols() + col) + 1] != 0;
}

// The match is exact, so pass the value the lattice kept and not a seed that was merged away. A
// value that is absent gives ncols(), which is no valid column and would make the flag helpers
// read another node's entry.
std::uint32_t col_of(const Lattice& lat, float x) {
    return static_cast<std::uint32_t>(std::find(lat.xs.begin(), lat.xs.end(), x) - lat.xs.begin());
}

// Same contract as col_of: an absent value gives nrows(), one past the last row.
std::uint32_t row_of(const Lattice& lat, float y) {
    return static_cast<std::uint32_t>(std::find(lat.ys.begin(), lat.ys.end(), y) - lat.ys.begin());
}

// Nothing to route around is a normal result and not an exceeded budget: over_budget stays false
// although every list is empty, and both views must cope with it.
TEST(RouterLattice, EmptySceneGivesAnEmptyLattice) {
    const Lattice lat = build({}, Config{});
    EXPECT_TRUE(lat.xs.empty());
    EXPECT_TRUE(lat.ys.empty());
    EXPECT_TRUE(lat.grid.empty());
    EXPECT_TRUE(lat.open.empty());
    EXPECT_FALSE(lat.over_budget);
    EXPECT_FALSE(lat.locate({0, 0}));
    EXPECT_EQ(LatticeSearchSpace(&lat).node_count(), 0u);
    EXPECT_FALSE(LatticeLadderGeometry(&lat).locate_cell({0, 0}));
}

// Midlines sit on the quarters of a gap. A gap of 24 from 10 to 34 gets its first two quarters, 16
// and 22; a gap of 60 from 10 to 70 gets all three, 25, 40 and 55; a gap of 11.5 gets just its
// middle, 15.75. The boxes share one vertical extent, so no case adds a row between 0 and 10.
TEST(RouterLattice, GapsBetweenGrownBoxesGetOneToThreeMidlines) {
    struct Case {
        float gap;
        std::vector<float> xs;
    };
    // Two boxes 10 wide with clearance 0; the second starts gap after the
    // first. Only the outer ends of the grown boxes are lines.
    const Case cases[] = {
        {11.5f, {0, 15.75f, 31.5f}},
        {24, {0, 16, 22, 44}},
        {60, {0, 25, 40, 55, 80}},
        {100, {0, 35, 60, 85, 120}},
        {0.0005f, {0, 20.0005f}},  // within 0.001: one merged interval, no gap
        {-3, {0, 17}},             // overlapping
    };
    for (const Case& c : cases) {
        const Lattice lat = build(scene_of({{0, 0, 10, 10}, {10 + c.gap, 0, 20 + c.gap, 10}}), clearance(0));
        std::vector<float> want = c.xs;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(lat.xs, want) << "gap " << c.gap;
        EXPECT_EQ(lat.ys, (std::vector<float>{0, 10})) << "gap " << c.gap;
    }
}

// Tips and seats count alike towards the lines a gap already has. Here the gap runs from 10 to 70
// and the seeds 20, 30 and 40 all fall inside it.
TEST(RouterLattice, RouteEndsAddLinesAndFillGaps) {
    const Scene scene = scene_of({{0, 0, 10, 10}, {70, 0, 80, 10}});
    Seeds seeds;
    seeds.tip_xs = {20, 30};
    seeds.seat_xs = {40};
    // Three lines in the gap already: no midline.
    EXPECT_EQ(build(scene, clearance(0), seeds).xs, (std::vector<float>{0, 20, 30, 40, 80}));
    // Values 0.0005 apart collapse to the smaller one.
    seeds = {};
    seeds.tip_ys = {5, 5.0005f};
    seeds.seat_ys = {5};
    EXPECT_EQ(build(scene, clearance(0), seeds).ys, (std::vector<float>{0, 5, 10}));
    // Values that are not finite are left out.
    seeds = {};
    seeds.tip_xs = {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    // With both values dropped the gap holds no seed, so its three quarter lines are back at 25,
    // 40 and 55.
    EXPECT_EQ(build(scene, clearance(0), seeds).xs, (std::vector<float>{0, 25, 40, 55, 80}));
}

// With a vertical structure the channel supplies rows and the chain points supply columns. The
// channel from 40 to 100 is cut at its quarters, 55, 70 and 85.
TEST(RouterLattice, StructureModeUsesChannelsAndEdgeColumns) {
    Scene scene = scene_of({{0, 0, 50, 40}, {0, 100, 50, 140}});
    SceneStructure s;
    s.vertical = true;
    s.channels = {{0, 0, 0, 40, 100}};  // 60 wide: three lines
    s.chains = {{1, {{25, 70}, {25.0005f, 80}, {-30, 70}}}};
    scene.structure = s;
    Config config = clearance(0);
    config.lattice_mode = 1;
    const Lattice lat = build(scene, config);
    EXPECT_EQ(lat.ys, (std::vector<float>{0, 55, 70, 85, 140}));
    // Only the x of a chain point becomes a line: the y of 80 is missing from the rows above.
    // 25.0005 lies within 0.001 of 25 and collapses into it, while -30 extends the lattice beyond
    // the boxes' outer ends at 0 and 50.
    EXPECT_EQ(lat.xs, (std::vector<float>{-30, 0, 25, 50}));

    // Without the structure the mode falls back to gap midlines.
    scene.structure.reset();
    // The rows do not change, because the gap between the two boxes is the same stretch from 40 to
    // 100 as the channel. The columns show the difference: those from the chain are gone.
    EXPECT_EQ(build(scene, config).ys, (std::vector<float>{0, 55, 70, 85, 140}));
    EXPECT_EQ(build(scene, config).xs, (std::vector<float>{0, 50}));
}

// An edge is closed when its stretch runs through the inside of a grown box; running along the
// border or ending on it does not close it. The seeds place lines before, inside and on the border
// of the first box so that each situation has an edge to look at.
TEST(RouterLattice, EdgesThroughGrownBoxesAreClosed) {
    // Box (0,0,10,10) with clearance 2 grows to (-2,-2,12,12).
    const Scene scene = scene_of({{0, 0, 10, 10}, {100, 0, 110, 10}});
    Seeds seeds;
    seeds.tip_ys = {5, 12.0f, -1.9995f};
    seeds.tip_xs = {-10, 5, 12};
    const Lattice lat = build(scene, clearance(2), seeds);
    // Widening one factor first keeps the product from being computed in 32 bits.
    ASSERT_EQ(lat.grid.size(), std::size_t{lat.ncols()} * lat.nrows());
    // The row is looked up as -2 and not as the seed -1.9995, since the smaller of two merged
    // values is kept and row_of needs an exact match.
    const std::uint32_t row5 = row_of(lat, 5), row12 = row_of(lat, 12), rowm2 = row_of(lat, -2);
    const std::uint32_t cm10 = col_of(lat, -10), cm2 = col_of(lat, -2), c5 = col_of(lat, 5), c12 = col_of(lat, 12);
    EXPECT_EQ(lat.ys, (std::vector<float>{-2, 5, 12}));  // -1.9995 collapsed into -2
    EXPECT_TRUE(horizontal_open(lat, cm10, row5));        // ends on the grown border
    EXPECT_FALSE(horizontal_open(lat, cm2, row5));        // into the box
    EXPECT_FALSE(horizontal_open(lat, c5, row5));
    EXPECT_TRUE(horizontal_open(lat, c12, row5));  // leaves from the grown border
    EXPECT_TRUE(horizontal_open(lat, cm2, row12));  // along the grown border
    EXPECT_TRUE(horizontal_open(lat, c5, rowm2));
    EXPECT_FALSE(vertical_open(lat, c5, rowm2));  // down through the box
    EXPECT_FALSE(vertical_open(lat, c5, row5));
    EXPECT_TRUE(vertical_open(lat, cm2, rowm2));  // down the grown border
    EXPECT_TRUE(vertical_open(lat, cm10, row5));
    // The last column and the last row have no edge beyond them.
    for (std::uint32_t r = 0; r < lat.nrows(); ++r) EXPECT_FALSE(horizontal_open(lat, lat.ncols() - 1, r));
    for (std::uint32_t c = 0; c < lat.ncols(); ++c) EXPECT_FALSE(vertical_open(lat, c, lat.nrows() - 1));

    // A stretch overlapping a grown box by 0.001 or less stays open.
    Seeds touch;
    touch.tip_ys = {5};
    touch.tip_xs = {12.0008f};
    const Lattice t = build(scene_of({{0, 0, 10, 10}, {12, 0, 20, 10}}), clearance(0), touch);
    // The gap from 10 to 12 gets its midline at 11, and the seed lies 0.0008 inside the second
    // box. This has to hold before the flags are read, as col_of on a missing line would give an
    // index past the end.
    ASSERT_EQ(t.xs, (std::vector<float>{0, 11, 12.0008f, 20}));
    EXPECT_FALSE(horizontal_open(t, col_of(t, 0), row_of(t, 5)));
    // From 11 to 12.0008 the stretch enters the second box by 0.0008, under the tolerance. Its
    // neighbours on either side run 10 and almost 8 units through a box and are closed.
    EXPECT_TRUE(horizontal_open(t, col_of(t, 11), row_of(t, 5)));
    EXPECT_FALSE(horizontal_open(t, col_of(t, 12.0008f), row_of(t, 5)));
}

TEST(RouterLattice, StatsAndOpenEdgesAgree) {
    Seeds seeds;
    seeds.tip_xs = {-10, 30};
    seeds.tip_ys = {-10, 5, 30};
    const Lattice lat = build(scene_of({{0, 0, 10, 10}}), clearance(2), seeds);
    const LatticeStats s = lat.stats();
    // The box grows to -2..12 on both axes. With the seeds that makes the columns -10, -2, 12 and
    // 30, and the rows -10, -2, 5, 12 and 30.
    EXPECT_EQ(s.ncols, 4u);
    EXPECT_EQ(s.nrows, 5u);
    EXPECT_EQ(s.nodes, 20u);
    const auto edges = lat.open_edges();
    EXPECT_EQ(edges.size(), s.open_edges);
    EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
    // 4 x 5 nodes have 15 + 16 edges; the box closes only the stretch of
    // row 5 across it, as no column runs through its inside.
    EXPECT_EQ(s.open_edges, 30u);
}

// Each axis is snapped on its own, and the node index is row * 3 + column. For (14, 9) the nearest
// column is 1 and the nearest row is 1, which gives node 4. Points outside the lattice go to the
// closest end line, whereas a NaN coordinate has no nearest line and yields nothing.
TEST(RouterLattice, LocateSnapsToTheNearestNode) {
    Seeds seeds;
    seeds.tip_xs = {0, 10, 20};
    seeds.tip_ys = {0, 10};
    const Lattice lat = build({}, Config{}, seeds);
    struct Case {
        Point p;
        std::uint32_t node;
    };
    const Case cases[] = {
        {{5, 0}, 0},      // halfway: the lower line
        {{5.01f, 5}, 1},  // halfway in y: row 0
        {{-50, 99}, 3},   // beyond both ends
        {{14, 9}, 4},
        {{100, -1}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(lat.locate(c.p), c.node) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(lat.locate({std::numeric_limits<float>::quiet_NaN(), 0}));
    const LatticeLadderGeometry ladder(&lat);
    EXPECT_EQ(ladder.locate_cell({14, 9}), (LatticeCell{1, 1}));
    EXPECT_EQ(ladder.cell_position({2, 1}), (Point{20, 10}));
    EXPECT_EQ(ladder.columns().size(), 3u);
    EXPECT_EQ(ladder.rows().size(), 2u);
}

// A walk sums the lengths of the edges it passes and reports how far it came even when it fails.
// Lines are spaced unevenly, so a result that counted cells instead of distance would not match.
TEST(RouterLattice, WalksFollowOpenEdgesAndStopAtTheGuard) {
    Seeds seeds;
    seeds.tip_xs = {0, 10, 30, 60};
    seeds.tip_ys = {0, 20, 50};
    const Lattice open = build({}, Config{}, seeds);
    const LatticeLadderGeometry ladder(&open);
    const ApproachGuard none;
    EXPECT_EQ(ladder.walk({1, 1}, {1, 1}, none), (LadderWalk{true, 0}));
    EXPECT_EQ(ladder.walk({0, 0}, {3, 0}, none), (LadderWalk{true, 60}));
    EXPECT_EQ(ladder.walk({3, 2}, {0, 2}, none), (LadderWalk{true, 60}));
    EXPECT_EQ(ladder.walk({2, 0}, {2, 2}, none), (LadderWalk{true, 50}));
    EXPECT_EQ(ladder.walk({2, 2}, {2, 0}, none), (LadderWalk{true, 50}));

    ApproachGuard guard;
    guard.keep_out = {20, -5, 40, 5};  // holds (30, 0)
    // The step from 0 to 10 is taken; the next one would land on (30, 0) inside the guard, so the
    // walk ends with length 10.
    EXPECT_EQ(ladder.walk({0, 0}, {3, 0}, guard), (LadderWalk{false, 10}));
    EXPECT_EQ(ladder.walk({2, 0}, {2, 2}, guard), (LadderWalk{true, 50}));  // the start is not tested

    // A box across the middle closes the run at x 10..30 on row 20.
    const Lattice boxed = build(scene_of({{15, 15, 25, 25}}), clearance(0), seeds);
    const LatticeLadderGeometry b(&boxed);
    // The box adds its own lines at 15 and 25, which shifts the later indices, so the cells are
    // looked up by coordinate.
    const std::uint32_t r20 = row_of(boxed, 20);
    const std::uint32_t c0 = col_of(boxed, 0), c60 = col_of(boxed, 60);
    const LadderWalk w = b.walk({c0, r20}, {c60, r20}, none);
    EXPECT_FALSE(w.reached);
    EXPECT_EQ(w.length, 15);  // to the box's left border at 15
    // One flag serves both directions of an edge, so the closed stretch stops the way back as
    // well.
    EXPECT_FALSE(b.walk({c60, r20}, {c0, r20}, none).reached);
}

// The guard applies to cells a walk enters, not to the one it starts from, and its border counts
// as outside. A single row is enough to show this.
TEST(RouterLattice, ViewsAtTheEdgesOfTheGuardAndTheLattice) {
    Seeds seeds;
    seeds.tip_xs = {0, 10, 30, 60};
    seeds.tip_ys = {0};
    const Lattice lat = build({}, Config{}, seeds);
    const LatticeLadderGeometry ladder(&lat);
    ApproachGuard guard;
    guard.keep_out = {50, -5, 70, 5};  // holds the end cell (60, 0) only
    EXPECT_EQ(ladder.walk({0, 0}, {3, 0}, guard), (LadderWalk{false, 30}));
    EXPECT_EQ(ladder.walk({3, 0}, {0, 0}, guard), (LadderWalk{true, 60}));  // leaving it is free
    guard.keep_out = {60, -5, 70, 5};                                        // on its border: open
    EXPECT_EQ(ladder.walk({0, 0}, {3, 0}, guard), (LadderWalk{true, 60}));

    // Columns without rows, or nothing at all: nothing to locate.
    Lattice flat;
    // Filled by hand, with columns but no rows, grid or flags. A view that looked at the columns
    // alone would snap to a node that does not exist.
    flat.xs = {0, 10};
    const Lattice empty;
    const Lattice* const views[] = {&flat, &empty};
    for (const Lattice* view : views) {
        EXPECT_FALSE(LatticeLadderGeometry(view).locate_cell({0, 0}));
        EXPECT_FALSE(LatticeSearchSpace(view).locate_node({0, 0}));
        EXPECT_EQ(LatticeSearchSpace(view).node_count(), 0u);
    }
}

TEST(RouterLattice, NeighboursInFixedOrder) {
    Seeds seeds;
    seeds.tip_xs = {0, 10, 30};
    seeds.tip_ys = {0, 20, 50};
    const Lattice lat = build({}, Config{}, seeds);
    const LatticeSearchSpace space(&lat);
    Neighbour out[4];
    ASSERT_EQ(space.neighbours(4, out), 4u);  // the centre (10, 20)
    // The order is left, right, row above, row below. In a lattice of 3 columns the neighbours of
    // node 4 are therefore 3, 5, 1 and 7, at the distances to x 0 and 30 and to y 0 and 50.
    const std::uint32_t want[] = {3, 5, 1, 7};
    const float cost[] = {10, 20, 20, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].node_index, want[i]);
        EXPECT_EQ(out[i].step_cost, cost[i]);
        EXPECT_EQ(out[i].position, lat.grid[want[i]]);
    }
    // Column 0 has no left neighbour, whatever the flag before it holds.
    Lattice odd = lat;
    // Node 2 ends row 0 and node 3 starts row 1, so in the flat array this flag comes just before
    // node 3's pair. Without a check on the column, node 3 would take node 2 for its left
    // neighbour.
    odd.open[2 * 2] = 1;
    ASSERT_EQ(LatticeSearchSpace(&odd).neighbours(3, out), 3u);
    EXPECT_EQ(out[0].node_index, 4u);
    // Corner nodes have two.
    EXPECT_EQ(space.neighbours(0, out), 2u);
    EXPECT_EQ(space.neighbours(8, out), 2u);
    EXPECT_EQ(out[0].node_index, 7u);
    EXPECT_EQ(out[1].node_index, 5u);
    EXPECT_EQ(space.node_position(5), (Point{30, 20}));
    EXPECT_EQ(space.locate_node({29, 21}), 5u);
}

// An exceeded budget leaves no partial lattice: the lists stay empty, so the views behave as they
// do for an empty scene and over_budget alone tells the two apart.
TEST(RouterLattice, SceneBeyondTheNodeBudgetBuildsNothing) {
    Seeds seeds;
    for (int i = 0; i < 3000; ++i) {
        seeds.tip_xs.push_back(static_cast<float>(i));
        seeds.tip_ys.push_back(static_cast<float>(i));
    }
    const Lattice lat = build(scene_of({{10, 10, 20, 20}}), Config{}, seeds);  // 9 million nodes
    EXPECT_TRUE(lat.over_budget);
    EXPECT_TRUE(lat.xs.empty());
    EXPECT_TRUE(lat.grid.empty());
    EXPECT_TRUE(lat.open.empty());
    EXPECT_FALSE(lat.locate({15, 15}));
    EXPECT_EQ(LatticeSearchSpace(&lat).node_count(), 0u);

    // The last argument replaces the default node limit, and the same seeds exceed 100 nodes by
    // far.
    const Lattice small = build_lattice(scene_of({{10, 10, 20, 20}}), Config{}, seeds.view(), 100);
    EXPECT_TRUE(small.over_budget);
}

TEST(RouterLattice, LayeredSceneOfFiveThousandNodesFits) {
    // 50 ranks of 100 nodes, 80 x 40, with 7,500 edge ends on top and bottom sides.
    Scene scene;
    // The fixed seed repeats the scene from run to run. How the distribution maps the raw numbers
    // is left to the standard library, so the node count is held between bounds and not to one
    // value.
    std::mt19937 rng(515);
    std::uniform_real_distribution<float> along(4, 76);
    Seeds seeds;
    for (int rank = 0; rank < 50; ++rank) {
        for (int i = 0; i < 100; ++i) {
            const float x = 120.0f * i, y = 100.0f * rank;
            scene.nodes.push_back({static_cast<std::uint32_t>(scene.nodes.size() + 1), {x, y, x + 80, y + 40}});
            if (rank > 0) {
                // Odd nodes get two seats on top and one below, even nodes one and two, which
                // makes 150 seats on each side of a rank that faces another rank.
                for (int e = 0; e < (i % 2 ? 2 : 1); ++e) seeds.seat_xs.push_back(x + along(rng));
                seeds.tip_ys.push_back(y - 20);
            }
            if (rank < 49) {
                for (int e = 0; e < (i % 2 ? 1 : 2); ++e) seeds.seat_xs.push_back(x + along(rng));
                // This is 20 below the bottom side at y + 40. The next rank puts its tips at y +
                // 80, so the gap between two ranks holds two distinct rows, each repeated by all
                // 100 nodes and merged in the build.
                seeds.tip_ys.push_back(y + 60);
            }
        }
    }
    // Sorted input is not required by the build; an earlier test passes tip_ys as 5, 12, -1.9995
    // and still gets ascending rows.
    std::sort(seeds.seat_xs.begin(), seeds.seat_xs.end());
    std::sort(seeds.tip_ys.begin(), seeds.tip_ys.end());
    const Lattice lat = build(scene, Config{}, seeds);
    ASSERT_FALSE(lat.over_budget);
    EXPECT_LE(lat.node_count(), kLatticeNodeBudget);
    EXPECT_GT(lat.node_count(), 1'000'000u);
    EXPECT_EQ(lat.grid.size(), std::size_t{lat.ncols()} * lat.nrows());
}

}  // namespace
