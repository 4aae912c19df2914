#include "lumaret/router/ladder_search.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

// A lattice on the given lines with every passage open.
Lattice open_grid(std::vector<float> xs, std::vector<float> ys) {
    Lattice lat;
    lat.xs = std::move(xs);
    lat.ys = std::move(ys);
    for (float y : lat.ys)
        for (float x : lat.xs) lat.grid.push_back({x, y});
    lat.open.assign(2 * lat.grid.size(), 1);
    for (std::uint32_t r = 0; r < lat.nrows(); ++r) lat.open[2 * (r * lat.ncols() + lat.ncols() - 1)] = 0;
    for (std::uint32_t c = 0; c < lat.ncols(); ++c) lat.open[2 * ((lat.nrows() - 1) * lat.ncols() + c) + 1] = 0;
    return lat;
}

void close_down(Lattice& lat, std::uint32_t col, std::uint32_t row) { lat.open[2 * (row * lat.ncols() + col) + 1] = 0; }

ApproachGuard facing(Side source, Side target) {
    ApproachGuard g;
    g.source_dir = side_normal(source);
    g.target_dir = side_normal(target);
    return g;
}

LadderResult search(const Lattice& lat, std::vector<Point> sources, std::vector<Point> targets,
                    const ApproachGuard& guard, LadderStats& stats) {
    const LatticeLadderGeometry geometry(&lat);
    return ladder_search(geometry, {sources, targets, guard}, stats);
}

TEST(RouterLadder, TipProblemsEndTheSearch) {
    const Lattice lat = open_grid({0, 10, 20}, {0, 10, 20});
    const ApproachGuard g = facing(Side::Right, Side::Left);
    LadderStats stats;
    EXPECT_EQ(search(lat, {{0, 0}}, {}, g, stats).reason, LadderReason::no_tips);
    EXPECT_EQ(search(Lattice{}, {{0, 0}}, {{10, 0}}, g, stats).reason, LadderReason::no_tips);
    const LadderResult same = search(lat, {{1, 1}}, {{-1, 2}}, g, stats);
    EXPECT_EQ(same, LadderResult{.reason = LadderReason::tips_coincide});
    // Two sources, the first on the only target cell: that pair is skipped, the second routes.
    const LadderResult second = search(lat, {{0, 0}, {0, 20}}, {{0, 0}}, facing(Side::Top, Side::Bottom), stats);
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.cell_count, 2);
    EXPECT_EQ(stats.found, 1u);
}

TEST(RouterLadder, StraightRunsAndTheirDirections) {
    const Lattice lat = open_grid({0, 10, 20, 30}, {0, 20});
    LadderStats stats;
    const LadderResult straight = search(lat, {{0, 20}}, {{30, 20}}, facing(Side::Right, Side::Left), stats);
    EXPECT_TRUE(straight.found);
    EXPECT_EQ(straight.reason, LadderReason::none);
    EXPECT_EQ(straight.shape(), LadderShape::straight);
    EXPECT_EQ(straight.bends, 0u);
    EXPECT_EQ(straight.length, 30.0f);
    EXPECT_EQ(straight.cells[1], (LatticeCell{3, 1}));
    EXPECT_EQ(stats.candidates, 1u);

    // Facing the same way, the run would leave the target's side; a U needs two rows or columns apart.
    LadderStats none;
    const LadderResult away = search(lat, {{0, 20}}, {{30, 20}}, facing(Side::Right, Side::Right), none);
    EXPECT_EQ(away, LadderResult{.reason = LadderReason::no_shape});
    EXPECT_EQ(none.candidates, 1u);
    EXPECT_EQ(none.found, 0u);
}

TEST(RouterLadder, UAroundABlockedColumn) {
    // Both tips face right, one above the other; the columns at 0 and 10 are closed between them.
    Lattice lat = open_grid({0, 10, 20, 30}, {0, 20});
    close_down(lat, 0, 0);
    close_down(lat, 1, 0);
    LadderStats stats;
    const LadderResult u = search(lat, {{0, 0}}, {{0, 20}}, facing(Side::Right, Side::Right), stats);
    ASSERT_TRUE(u.found);
    EXPECT_EQ(u.shape(), LadderShape::u);
    EXPECT_EQ(u.bends, 2u);
    EXPECT_EQ(u.length, 60.0f);
    EXPECT_EQ(u.cells[1], (LatticeCell{2, 0}));
    EXPECT_EQ(u.cells[2], (LatticeCell{2, 1}));
    EXPECT_EQ(stats, (LadderStats{3, 1, 1}));  // the straight run, rungs 10 and 20
    const std::vector<Point> line = ladder_polyline(LatticeLadderGeometry(&lat), u);
    EXPECT_EQ(line, (std::vector<Point>{{0, 0}, {20, 0}, {20, 20}, {0, 20}}));
}

TEST(RouterLadder, LCornersAndWhenTheUIsSkipped) {
    const Lattice lat = open_grid({0, 10, 20}, {0, 10, 20});
    // Row first would run back into the source; the column-first corner is taken.
    LadderStats stats;
    const LadderResult l = search(lat, {{20, 0}}, {{0, 20}}, facing(Side::Right, Side::Right), stats);
    ASSERT_TRUE(l.found);
    EXPECT_EQ(l.shape(), LadderShape::l);
    EXPECT_EQ(l.cells[1], (LatticeCell{2, 2}));
    EXPECT_EQ(stats.candidates, 2u);

    // Column first would leave the target's side; the best L has two bends and
    // is as short as the tips' distance, so no U is tried.
    LadderStats short_l;
    const LadderResult two = search(lat, {{0, 0}}, {{20, 20}}, facing(Side::Right, Side::Right), short_l);
    ASSERT_TRUE(two.found);
    EXPECT_EQ(two.bends, 2u);
    EXPECT_EQ(two.length, 40.0f);
    EXPECT_EQ(two.cells[1], (LatticeCell{2, 0}));
    EXPECT_EQ(short_l.candidates, 2u);
    EXPECT_EQ(short_l.u_found, 0u);
    const std::vector<Point> line = ladder_polyline(LatticeLadderGeometry(&lat), two);
    EXPECT_EQ(line, (std::vector<Point>{{0, 0}, {20, 0}, {20, 20}}));
}

TEST(RouterLadder, Names) {
    EXPECT_EQ(ladder_reason_name(LadderReason::none), "none");
    EXPECT_EQ(ladder_reason_name(LadderReason::no_tips), "no_tips");
    EXPECT_EQ(ladder_reason_name(LadderReason::tips_coincide), "tips_coincide");
    EXPECT_EQ(ladder_reason_name(LadderReason::no_shape), "no_shape");
    EXPECT_EQ(ladder_reason_name(static_cast<LadderReason>(9)), "none");
    EXPECT_EQ(ladder_shape_name(LadderShape::straight), "straight");
    EXPECT_EQ(ladder_shape_name(LadderShape::l), "l");
    EXPECT_EQ(ladder_shape_name(LadderShape::u), "u");
    EXPECT_EQ(ladder_shape_name(static_cast<LadderShape>(7)), "straight");
}

}  // namespace
