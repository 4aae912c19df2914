#include "lumaret/router/box_grid.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using namespace lumaret::router;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::uint32_t> query(const BoxGrid& grid, const BoxD& box) {
    std::vector<std::uint32_t> out{99};
    grid.query(box, out);
    return out;
}

bool overlaps(const BoxD& a, const BoxD& b) {
    return std::min(a.x0, a.x1) <= std::max(b.x0, b.x1) && std::min(b.x0, b.x1) <= std::max(a.x0, a.x1) &&
           std::min(a.y0, a.y1) <= std::max(b.y0, b.y1) && std::min(b.y0, b.y1) <= std::max(a.y0, a.y1);
}

TEST(RouterBoxGrid, EmptyAndUnboundedLists) {
    const BoxGrid empty = build_box_grid({});
    EXPECT_EQ(empty.columns, 0);
    EXPECT_TRUE(query(empty, {0, 0, 10, 10}).empty());

    const BoxGrid unbounded = build_box_grid({{0, 0, kInf, 1}, {-kInf, 0, 1, 1}});
    EXPECT_EQ(unbounded.columns, 0);
    EXPECT_EQ(unbounded.rows, 0);
    EXPECT_EQ(query(unbounded, {500, 500, 501, 501}), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(query(unbounded, {kNaN, 0, 1, 1}), (std::vector<std::uint32_t>{0, 1}));
}

TEST(RouterBoxGrid, QueriesFindTheOverlappingBoxesOnceEach) {
    const std::vector<BoxD> boxes = {
        {0, 0, 10, 10}, {100, 100, 90, 90},  // corners given backwards
        {500, 0, 510, 10}, {0, 500, 1000, 510},  // a wide box over many cells
        {kNaN, 0, 1, 1},
    };
    const BoxGrid grid = build_box_grid(boxes);
    EXPECT_EQ(grid.box_count(), 5u);
    EXPECT_EQ(grid.unbounded, (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(grid.box_cells[4], CellRange{});
    // Candidates come by cell: box 0 shares the corner cell with box 1.
    EXPECT_EQ(query(grid, {95, 95, 96, 96}), (std::vector<std::uint32_t>{0, 1, 4}));
    EXPECT_EQ(query(grid, {0, 490, 1000, 520}), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(query(grid, {-1e9, -1e9, -1e8, -1e8}), (std::vector<std::uint32_t>{0, 1, 4}));  // clamped to the corner cell
    EXPECT_EQ(query(grid, {kNaN, 0, 0, 0}), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

TEST(RouterBoxGrid, PointBoxesGiveOneCellOfSizeOne) {
    const BoxGrid grid = build_box_grid({{3, 3, 3, 3}, {3, 3, 3, 3}});
    EXPECT_EQ(grid.columns, 1);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_EQ(grid.cell_width, 1.0);
    EXPECT_EQ(query(grid, {0, 0, 1, 1}), (std::vector<std::uint32_t>{0, 1}));
}

TEST(RouterBoxGrid, SizeStaysNearFourCellsPerBox) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 5000), size(1, 80);
    std::vector<BoxD> boxes;
    for (int i = 0; i < 3000; ++i) {
        const double x = pos(rng), y = pos(rng);
        boxes.push_back({x, y, x + size(rng), y + size(rng)});
    }
    const BoxGrid grid = build_box_grid(boxes);
    EXPECT_LE(grid.columns, 1024);
    EXPECT_LE(grid.rows, 1024);
    EXPECT_LE(static_cast<std::size_t>(grid.columns) * grid.rows, 4 * boxes.size());
    EXPECT_EQ(grid.cell_start.size(), static_cast<std::size_t>(grid.columns) * grid.rows + 1);
    // Every overlapping box is a candidate.
    std::vector<std::uint32_t> out;
    for (int q = 0; q < 200; ++q) {
        const double x = pos(rng), y = pos(rng);
        const BoxD probe{x, y, x + 150, y + 40};
        grid.query(probe, out);
        ASSERT_TRUE(std::is_sorted(out.begin(), out.end()));
        ASSERT_TRUE(std::adjacent_find(out.begin(), out.end()) == out.end());
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
            if (overlaps(boxes[i], probe)) {
                ASSERT_TRUE(std::binary_search(out.begin(), out.end(), i)) << i;
            }
    }
}

TEST(RouterBoxGrid, HugeExtentsStayBounded) {
    const BoxGrid grid = build_box_grid({{-1e308, 0, 1e308, 1}, {0, 0, 1, 1}});
    EXPECT_GE(grid.columns, 1);
    EXPECT_LE(static_cast<std::size_t>(grid.columns) * grid.rows, 16u);
    EXPECT_EQ(query(grid, {0, 0, 1, 1}), (std::vector<std::uint32_t>{0, 1}));
}

TEST(RouterBoxGrid, PaddingScalesWithTheCoordinates) {
    EXPECT_EQ(padded_box({0, 0, 10, 10}, 0).x0, -(10 * 0.00000095367431640625 + 1));
    const BoxD far = padded_box({1048576, 1048576, 1048576, 1048576}, 0);
    EXPECT_EQ(far.x0, 1048574);
    EXPECT_EQ(far.y1, 1048578);
    EXPECT_EQ(padded_box({10, 10, 0, 0}, -5), padded_box({0, 0, 10, 10}, 0));  // normalised; negative margin is 0
    EXPECT_EQ(segment_box(1, 5, 20, 0, 2), padded_box({0, 5, 20, 5}, 2));
    EXPECT_EQ(segment_box(0, 5, 20, 0, 2), padded_box({5, 0, 5, 20}, 2));
    EXPECT_TRUE(box_has_nan({0, kNaN, 0, 0}));
    EXPECT_FALSE(box_has_nan({0, kInf, 0, 0}));
}

}  // namespace
